// Going to pages, paging by rows, scrolling, and revealing search results.
#include <algorithm>
#include <climits>

#include "TvPdfViewer/model/DisplayModel.h"
#include "TvPdfViewer/model/ViewerInvariant.h"

namespace {

// Works out where the viewport stands over the laid-out pages and reports it through the callback.
// Jumps, row paging and the first and last page commands meet in GoToPage, which sets both scroll
// offsets, while scroll bar and relative moves change one offset and finish in ScrollChanged.
// Either way the shared scrollOffset is clamped to the document first, then UpdateVisibility runs,
// and only then are pages requested and listeners told. Revealing a search result measures its
// screen rectangle and goes through the relative moves.
constexpr char SOURCE_UNIT[] = "TvPdfViewer/DisplayModel";

// Margin kept around a search result scrolled into view.
constexpr int REVEAL_MARGIN = 5;

long long ClampToRange(long long value, long long maxValue) {
    return std::clamp<long long>(value, 0, std::max(maxValue, 0LL));
}

}  // namespace

long long DisplayModel::MaxScrollX() const { return std::max<long long>(documentSize.dx - viewportSize.dx, 0); }

long long DisplayModel::MaxScrollY() const { return std::max<long long>(documentSize.dy - viewportSize.dy, 0); }

// Callers read pageBefore before they change scrollOffset; read afterwards, it would equal pageNow
// and the page change would go unreported.
void DisplayModel::ScrollChanged(int pageBefore, bool requestPages, bool documentSizeChanged) {
    UpdateVisibility();
    if (requestPages)
        RequestVisiblePages();
    if (documentSizeChanged)
        callback->DocumentSizeChanged(documentSize);
    int pageNow = CurrentPage();
    if (pageNow != pageBefore)
        callback->CurrentPageChanged(pageNow);
    callback->RepaintCanvas();
}

// A scrollX of -1 means that the caller asks for no particular horizontal offset.
void DisplayModel::ShowPage(int n, int scrollY, bool addHistory, long long scrollX) {
    GoToPage(n, scrollY, addHistory, scrollX, false);
}

// Takes the tallest shown page of the row: a height of 1000 with spacing 2 above and below in a
// viewport of 600 gives 404. A row that fits gives 0.
int DisplayModel::RowBottomScrollY(int n) const {
    long long rowHeight = 0;
    for (int p = RowStart(n); p <= RowEnd(n); p++) {
        if (PageShown(p))
            rowHeight = std::max(rowHeight, pagesInfo[p - 1].pos.dy);
    }
    return static_cast<int>(std::max<long long>(rowHeight + spacing->top + spacing->bottom - viewportSize.dy, 0));
}

void DisplayModel::GoToPage(int n, int scrollY, bool addHistory, long long scrollX, bool toRowBottom) {
    if (!ValidPageNo(n))
        return;
    // History stores the place being left, so this must run before the start page, layout or
    // offsets change.
    if (addHistory)
        PushHistory(false);
    // From here on n is the first page of its row, and that is also the page reported to
    // CurrentPageChanged.
    if (Columns() > 1)
        n = RowStart(n);

    if (!Continuous()) {
        SetStartPage(n);
    } else if (zoomVirtual == ZoomFitContent) {
        // The fit-content zoom is computed for the current page: make it n.
        for (int p = 1; p <= pageCount; p++)
            pagesInfo[p - 1].visibleRatio = p == n ? 1.0f : 0.0f;
        Layout(zoomVirtual, rotation);
    }

    const PageInfo& pageInfo = pagesInfo[n - 1];
    // Fit-content replaces the caller's scrollY and scrollX and ignores toRowBottom.
    if (zoomVirtual == ZoomFitContent) {
        // The top of the row's content at the top, its left edge at the left.
        PointI origin = ContentOrigin(n);
        scrollY = origin.y;
        if (Columns() > 1)
            scrollY = std::min(origin.y, ContentOrigin(RowEnd(n)).y);
        // The leftmost page is looked up rather than assumed to be n, and supplies the horizontal
        // offset for the whole row.
        int leftmost = LeftmostPageInRow(n);
        scrollOffset.x = pagesInfo[leftmost - 1].pos.x - spacing->left + ContentOrigin(leftmost).x;
    } else {
        if (scrollX != -1)
            scrollOffset.x = scrollX;
        else if (n == 1 && ShowsCover())
            scrollOffset.x = pageInfo.pos.x - spacing->left;
        if (toRowBottom)
            scrollY = RowBottomScrollY(n);
    }
    // So far scrollY is relative to the page. In continuous mode the page's place in the document
    // is added: pos.y 1002, top spacing 2 and scrollY 30 give 1030.
    long long y = scrollY;
    if (Continuous())
        y += pageInfo.pos.y - spacing->top;
    // Clamping waits until here because the limits depend on documentSize and on the final
    // offsets.
    scrollOffset.x = ClampToRange(scrollOffset.x, MaxScrollX());
    scrollOffset.y = ClampToRange(y, MaxScrollY());

    UpdateVisibility();
    RequestVisiblePages();
    callback->DocumentSizeChanged(documentSize);
    callback->CurrentPageChanged(n);
    callback->RepaintCanvas();
}

bool DisplayModel::PageForward() {
    int columns = Columns();
    int p = CurrentPage();
    if (!ValidPageNo(p))
        return false;
    // The view straddles two rows: first bring the lower one to the top.
    if (PageVisible(p - columns) && pagesInfo[p - 1].visibleRatio < 1.0f) {
        ShowPage(p, 0, false, -1);
        return true;
    }
    // A row start beyond pageCount means that p is already in the last row.
    int n = RowStart(p + columns);
    if (n > pageCount)
        return false;
    ShowPage(n, 0, false, -1);
    return true;
}

// Here -1 asks for the bottom of the previous row; other negative values act as 0.
bool DisplayModel::PageBack(int scrollY) {
    int columns = Columns();
    int p = CurrentPage();
    if (!ValidPageNo(p))
        return false;
    bool fitContent = zoomVirtual == ZoomFitContent;
    int contentTop = 0;
    if (fitContent && (scrollY == 0 || scrollY == -1)) {
        int firstVisible = FirstVisiblePage();
        if (ValidPageNo(firstVisible)) {
            p = firstVisible;
            contentTop = ContentOrigin(p).y;
        }
    }

    bool previousRow = false;
    // A negative pageOnScreen.y is the distance scrolled into the page: at -40 with a content top
    // of 50, nothing of the content is cut off above.
    if (fitContent && -pagesInfo[p - 1].pageOnScreen.y <= contentTop) {
        // The content top of p is already in view.
        scrollY = 0;
        previousRow = true;
    }
    if (!previousRow && Continuous()) {
        // Scrolled into page p: its own top (or the given offset) comes first.
        int top = std::max(-pagesInfo[p - 1].pageOnScreen.y, 0);
        // For example, a page at -300 on screen has top 300, so with scrollY 0 the first call
        // returns to its top and only the next one leaves it.
        int target = std::max(scrollY, 0);
        if (top > target) {
            ShowPage(p, target, false, -1);
            return true;
        }
    }

    int n = RowStart(p - columns);
    if (n < 1)
        return false;
    GoToPage(n, std::max(scrollY, 0), false, -1, scrollY == -1);
    return true;
}

bool DisplayModel::FirstPage() {
    if (!pagesInfo)
        return false;
    if (Continuous()) {
        // Tests the offset, not the page, so that a view partway down page 1 still moves to the
        // top.
        if (scrollOffset.y == 0)
            return false;
    } else {
        TV_INVARIANT(SOURCE_UNIT, PageShown(startPage));
        if (startPage == 1)
            return false;
    }
    ShowPage(1, 0, true, -1);
    return true;
}

bool DisplayModel::LastPage() {
    if (!pagesInfo)
        return false;
    // Compares row starts, since GoToPage lands on one: with 10 pages in plain pairs the target is
    // 9, not 10.
    int n = RowStart(pageCount);
    if (CurrentPage() == n)
        return false;
    ShowPage(n, 0, true, -1);
    return true;
}

void DisplayModel::SetScrollX(long long x) {
    if (!pagesInfo)
        return;
    int pageBefore = CurrentPage();
    scrollOffset.x = ClampToRange(x, MaxScrollX());
    // Horizontal scrolling never uncovers another row: nothing to render.
    ScrollChanged(pageBefore, false, true);
}

void DisplayModel::MoveScrollX(int dx) {
    // Clamps before comparing, so a push against either edge causes no callbacks or repaint.
    long long x = ClampToRange(scrollOffset.x + dx, MaxScrollX());
    if (x != scrollOffset.x)
        SetScrollX(x);
}

void DisplayModel::SetScrollY(long long y) {
    if (!pagesInfo)
        return;
    int pageBefore = CurrentPage();
    scrollOffset.y = ClampToRange(y, MaxScrollY());
    // Called by the scroll bar itself, which needs no update.
    ScrollChanged(pageBefore, true, false);
}

void DisplayModel::MoveScrollY(int dy, bool changePage) {
    if (!TV_INVARIANT(SOURCE_UNIT, 0 != dy) || !pagesInfo)
        return;
    if (!Continuous() && changePage) {
        if (dy < 0 && scrollOffset.y == 0 && startPage > 1) {
            // Up from the top: the previous row, scrolled to its bottom.
            PageBack(-1);
            return;
        }
        // With a viewport of 600 and a document of 1004, this holds from offset 404 on. If
        // PageForward finds no further row, nothing is lost, as the view is already at the bottom.
        if (dy > 0 && startPage < pageCount && viewportSize.dy + scrollOffset.y >= documentSize.dy) {
            PageForward();
            return;
        }
    }
    long long y = ClampToRange(scrollOffset.y + dy, MaxScrollY());
    if (y == scrollOffset.y)
        return;
    int pageBefore = CurrentPage();
    scrollOffset.y = y;
    ScrollChanged(pageBefore, true, true);
}

bool DisplayModel::RevealRects(int count, const int* pages, const RectI* rects) {
    // The first page must be valid because its rectangle limits the scrolling below; later invalid
    // pages are merely skipped.
    if (count <= 0 || !pages || !rects || !ValidPageNo(pages[0]))
        return false;
    RectI extent;
    for (int i = 0; i < count; i++) {
        if (ValidPageNo(pages[i]))
            extent = extent.Union(PageToScreen(pages[i], rects[i].Convert<double>()));
    }
    const RectI& page = pagesInfo[pages[0] - 1].pageOnScreen;
    const int width = viewportSize.dx, height = viewportSize.dy;

    int sy = 0;
    // The margin may not scroll past the page's own top: a result at -3 on a page at -5 gives -5,
    // not -8.
    if (extent.y < 0)
        sy = std::max(extent.y - REVEAL_MARGIN, page.y);
    else if (extent.y >= height)
        sy = extent.y - height + REVEAL_MARGIN;
    if (extent.y + extent.dy > height && extent.dy <= height + REVEAL_MARGIN)
        sy = extent.y + extent.dy - height + REVEAL_MARGIN;

    int sx = 0;
    if (extent.x < 0)
        sx = std::max(extent.x - REVEAL_MARGIN, page.x);
    else if (extent.x >= width)
        sx = extent.x - width + REVEAL_MARGIN;
    // If the width fits, the right edge ends 5 pixels inside: x 780, dx 60 and width 800 give 45,
    // moving the result to 735 through 795.
    if (extent.x + extent.dx > width && extent.dx <= width - REVEAL_MARGIN)
        sx = extent.x + extent.dx - width + REVEAL_MARGIN;

    // Both distances were measured before either move, so scrolling sideways does not disturb sy.
    if (sx != 0)
        MoveScrollX(sx);
    // MoveScrollY rejects 0, and false keeps it from turning to another row.
    if (sy != 0)
        MoveScrollY(sy, false);
    return sx != 0 || sy != 0;
}
