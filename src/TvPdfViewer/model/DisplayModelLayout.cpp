// Zoom resolution, page placement and visibility.
#include <algorithm>
#include <cmath>
#include <limits>

#include "TvPdfViewer/model/DisplayModel.h"
#include "TvPdfViewer/model/ViewerInvariant.h"

namespace {

constexpr char SOURCE_UNIT[] = "TvPdfViewer/DisplayModel";

// Fit content never zooms in further than this.
constexpr float MAX_FIT_CONTENT_SCALE = 8.0f;

// One page's width and height stay far below the int range, so that a row
// of them and the viewport's coordinates fit in int; positions in the whole
// document are 64-bit.
constexpr long long MAX_PAGE_LENGTH = 1 << 30;

// A page length in pixels: rounded, slightly favouring the smaller size.
long long PixelLength(double v) { return std::min<long long>(geom::ToIntClamped(v + 0.499), MAX_PAGE_LENGTH); }

// A document coordinate seen from the viewport: pages beyond the int range
// there are held at a distance that no viewport reaches.
int ToViewport(long long v) { return static_cast<int>(std::clamp(v, -MAX_PAGE_LENGTH * 2, MAX_PAGE_LENGTH * 2)); }

}  // namespace

// What one layout pass works out besides the page rectangles.
struct DisplayModel::RowLayout {
    bool needVScroll = false;
    bool needHScroll = false;
    long long colWidth[2] = {0, 0};
    long long totalHeight = 0;
    long long canvasWidth = 0;
};

RectD DisplayModel::ContentBox(int n) const {
    PageInfo& pageInfo = pagesInfo[n - 1];
    // Measuring means interpreting the page: done once, and again only while
    // the engine could not say.
    if (pageInfo.contentBox.IsEmpty())
        pageInfo.contentBox = engine->PageContentBounds(n, RenderPurpose::View);
    return pageInfo.contentBox;
}

SizeD DisplayModel::PageSizeRotated(int n, bool fitToContent) const {
    const PageInfo& pageInfo = pagesInfo[n - 1];
    RectD box = pageInfo.mediaBox;
    if (fitToContent) {
        RectD content = ContentBox(n);
        if (!content.IsEmpty())
            box = content;
    }
    // A quarter turn (of the view and the page's own rotation together)
    // swaps width and height; computed here rather than asked of the engine,
    // since every layout needs it for every page.
    int total = std::max(rotation, 0) + pageInfo.pageRotation;
    if (total % 180 != 0)
        return SizeD(box.dy, box.dx);
    return SizeD(box.dx, box.dy);
}

bool DisplayModel::PageAxesSwapped(int n) const {
    PointD origin = engine->TransformPoint(PointD(0, 0), n, 1.0f, std::max(rotation, 0));
    PointD alongX = engine->TransformPoint(PointD(1, 0), n, 1.0f, std::max(rotation, 0));
    return std::fabs(alongX.y - origin.y) > std::fabs(alongX.x - origin.x);
}

float DisplayModel::FitScale(float zoom, int n) const {
    if (zoom > 0)
        return dpiRatio * (zoom * 0.01f);
    if (!ValidPageNo(n))
        return 0;

    int columns = Columns();
    double rowWidth = 0, rowHeight = 0;
    if (zoom == ZoomFitContent && columns > 1) {
        // The row's width without the empty margins at its outer edges.
        int first = RowStart(n), last = RowEnd(n);
        int leftmost = rightToLeft ? last : first;
        int rightmost = rightToLeft ? first : last;
        for (int p = first; p <= last; p++) {
            RectD page = engine->TransformRect(pagesInfo[p - 1].mediaBox, p, 1.0f, rotation);
            rowWidth += page.dx;
            RectD content = engine->TransformRect(ContentBox(p), p, 1.0f, rotation);
            if (!content.IsEmpty()) {
                if (p == leftmost)
                    rowWidth -= content.x - page.x;
                if (p == rightmost)
                    rowWidth -= (page.x + page.dx) - (content.x + content.dx);
            }
            rowHeight = std::max(rowHeight, PageSizeRotated(p, true).dy);
        }
    } else {
        SizeD size = PageSizeRotated(n, zoom == ZoomFitContent);
        rowWidth = size.dx * columns;
        rowHeight = size.dy;
    }
    // The row must not be empty.
    if (!TV_INVARIANT(SOURCE_UNIT, rowWidth > 0 && rowHeight > 0))
        return 0;

    int availableWidth = viewportSize.dx - spacing->left - spacing->right - spacing->betweenX * (columns - 1);
    int availableHeight = viewportSize.dy - spacing->top - spacing->bottom;
    if (availableWidth <= 0 || availableHeight <= 0)
        return 0;
    float zoomX = static_cast<float>(availableWidth / rowWidth);
    float zoomY = static_cast<float>(availableHeight / rowHeight);
    if (zoom == ZoomFitWidth)
        return zoomX;
    return std::min(zoomX, zoomY);
}

void DisplayModel::ApplyZoomVirtual(float zoom) {
    if (!TV_INVARIANT(SOURCE_UNIT, ValidZoomVirtual(zoom)))
        return;
    zoomVirtual = zoom;
    if (zoom == ZoomFitPage || zoom == ZoomFitWidth) {
        float minZoom = std::numeric_limits<float>::infinity();
        for (int n = 1; n <= pageCount; n++) {
            if (pagesInfo[n - 1].shown)
                minZoom = std::min(minZoom, FitScale(zoom, n));
        }
        // At least one page is always shown.
        if (!TV_INVARIANT(SOURCE_UNIT, minZoom != (float)HUGE_VAL))
            minZoom = 0;
        scale = minZoom;
    } else if (zoom == ZoomFitContent) {
        int current = CurrentPage();
        float fitted = std::min(FitScale(ZoomFitContent, current), MAX_FIT_CONTENT_SCALE);
        // Pages whose content would allow at most 5 percent more keep the
        // current scale, so that paging does not make the view jitter.
        bool keep = scale <= fitted && scale / fitted >= 0.95f && FitScale(ZoomFitPage, current) <= scale;
        if (!keep)
            scale = fitted;
    } else {
        scale = dpiRatio * (zoom * 0.01f);
    }
}

float DisplayModel::PageScale(int n) const {
    if (!ValidPageNo(n) || !ValidZoomVirtual(zoomVirtual) || Continuous() || pagesInfo[n - 1].shown)
        return scale;
    // A page of another row: the scale its row will get.
    auto rowScale = [this](int p) {
        float fitted = FitScale(zoomVirtual, p);
        return zoomVirtual == ZoomFitContent ? std::min(fitted, MAX_FIT_CONTENT_SCALE) : fitted;
    };
    if (displayModeSingle(displayMode))
        return rowScale(n);
    int first = RowStart(n);
    if (first == pageCount || (first == 1 && ShowsCover()))
        return rowScale(first);
    return std::min(rowScale(first), rowScale(first + 1));
}

// One pass from the top: the zoom, the vertical placement and the column
// widths. False when the pass found that a scroll bar is needed after all;
// the viewport has then been narrowed and the pass must start again.
bool DisplayModel::PlaceRows(float zoom, RowLayout& layout) {
    float oldScale = scale;
    ApplyZoomVirtual(zoom);
    // The horizontal position keeps its relative place.
    if (oldScale != 0 && oldScale != ZoomInvalid)
        scrollOffset.x = static_cast<long long>(static_cast<double>(scrollOffset.x) * scale / oldScale);
    else
        scrollOffset.x = 0;

    const int columns = Columns();
    const bool cover = ShowsCover();
    long long* colWidth = layout.colWidth;
    colWidth[0] = colWidth[1] = 0;
    auto canvasWidthFor = [&]() {
        long long width = spacing->left + spacing->right + colWidth[0];
        return columns == 2 ? width + spacing->betweenX + colWidth[1] : width;
    };
    auto needVScroll = [&]() {
        layout.needVScroll = true;
        viewportSize.dx -= scrollbarSize.dx;
        return false;
    };
    auto needHScroll = [&]() {
        layout.needHScroll = true;
        viewportSize.dy -= scrollbarSize.dy;
        return false;
    };

    long long y = spacing->top;
    int pageInARow = 0;
    long long rowHeight = 0;
    for (int n = 1; n <= pageCount; n++) {
        PageInfo* pageInfo = &pagesInfo[n - 1];
        if (!pageInfo->shown) {
            TV_INVARIANT(SOURCE_UNIT, 0.0 == pageInfo->visibleRatio);
            continue;
        }
        SizeD size = PageSizeRotated(n, false);
        pageInfo->pos = RectL(0, y, PixelLength(scale * size.dx), PixelLength(scale * size.dy));
        rowHeight = std::max(rowHeight, pageInfo->pos.dy);
        if (!layout.needVScroll && viewportSize.dy < y + rowHeight)
            return needVScroll();
        // With the cover shown page 1 goes to the right-hand column.
        if (cover && n == 1 && columns - pageInARow > 1)
            pageInARow++;
        colWidth[pageInARow] = std::max(colWidth[pageInARow], pageInfo->pos.dx);
        if (!layout.needHScroll && viewportSize.dx < canvasWidthFor())
            return needHScroll();
        pageInARow++;
        TV_INVARIANT(SOURCE_UNIT, pageInARow <= columns);
        if (pageInARow == columns) {
            y += spacing->betweenY + rowHeight;
            rowHeight = 0;
            pageInARow = 0;
        }
    }
    if (pageInARow > 0)
        y += spacing->betweenY + rowHeight;
    layout.totalHeight = y + spacing->bottom - spacing->betweenY;
    if (!layout.needVScroll && layout.totalHeight > viewportSize.dy)
        return needVScroll();

    // A single page in two columns: both columns get its width.
    if (columns == 2 && pageCount == 1) {
        if (cover)
            colWidth[0] = colWidth[1];
        else
            colWidth[1] = colWidth[0];
    }
    layout.canvasWidth = canvasWidthFor();
    if (!layout.needHScroll && layout.canvasWidth > viewportSize.dx)
        return needHScroll();
    return true;
}

// Horizontal placement: pages centred in their columns, the canvas centred
// in a wider viewport, mirrored for right-to-left documents.
void DisplayModel::PlaceColumns(RowLayout& layout) {
    const int columns = Columns();
    const bool cover = ShowsCover();
    const long long* colWidth = layout.colWidth;
    long long offX = 0;
    if (layout.canvasWidth < viewportSize.dx) {
        offX = (viewportSize.dx - layout.canvasWidth) / 2;
        scrollOffset.x = 0;
        layout.canvasWidth = viewportSize.dx;
    }
    TV_INVARIANT(SOURCE_UNIT, offX >= 0);

    long long x = spacing->left + offX;
    int pageInARow = 0;
    for (int n = 1; n <= pageCount; n++) {
        PageInfo* pageInfo = &pagesInfo[n - 1];
        if (!pageInfo->shown)
            continue;
        if (cover && n == 1) {
            x += colWidth[pageInARow] + spacing->betweenX;
            pageInARow++;
        }
        long long pageOffX = x + (colWidth[pageInARow] - pageInfo->pos.dx) / 2;
        // Alone in its row, the cover is centred across both columns.
        if (displayMode == DisplayMode::BookView && n == 1)
            pageOffX = (spacing->betweenX - pageInfo->pos.dx + colWidth[1] + colWidth[0]) / 2 + spacing->left + offX;
        pageInfo->pos.x = pageOffX;
        if (rightToLeft && columns > 1)
            pageInfo->pos.x = layout.canvasWidth - pageInfo->pos.dx - pageInfo->pos.x;
        x += spacing->betweenX + colWidth[pageInARow];
        pageInARow++;
        TV_INVARIANT(SOURCE_UNIT, pageOffX >= 0 && pageInfo->pos.x >= 0);
        if (pageInARow == columns) {
            x = spacing->left + offX;
            pageInARow = 0;
        }
    }
    if (scrollOffset.x + viewportSize.dx > layout.canvasWidth)
        scrollOffset.x = layout.canvasWidth - viewportSize.dx;
}

void DisplayModel::Layout(float zoom, int newRotation) {
    if (!TV_INVARIANT(SOURCE_UNIT, pagesInfo) || !TV_INVARIANT(SOURCE_UNIT, ValidZoomVirtual(zoom)))
        return;
    rotation = NormalizeRotation(newRotation);
    viewportSize = windowSize;
    // Each scroll bar is added at most once: at most three passes.
    RowLayout layout;
    while (!PlaceRows(zoom, layout)) {
    }
    PlaceColumns(layout);

    if (layout.totalHeight < viewportSize.dy) {
        // Vertically centred; the top spacing is already part of every pos.y
        // and counts once more here.
        long long offY = (viewportSize.dy - layout.totalHeight) / 2 + spacing->top;
        TV_INVARIANT(SOURCE_UNIT, offY >= 0.0);
        for (int n = 1; n <= pageCount; n++) {
            if (pagesInfo[n - 1].shown)
                pagesInfo[n - 1].pos.y += offY;
        }
    }
    documentSize = SizeL(std::max<long long>(layout.canvasWidth, viewportSize.dx),
                         std::max<long long>(layout.totalHeight, viewportSize.dy));
}

void DisplayModel::SetStartPage(int n) {
    if (!TV_INVARIANT(SOURCE_UNIT, ValidPageNo(n)) || !TV_INVARIANT(SOURCE_UNIT, !displayModeContinuous(GetDisplayMode())))
        return;
    startPage = n;
    int columns = Columns();
    int first = n;
    if (ShowsCover() && n == 1 && columns > 1)
        first = 0;
    for (int p = 1; p <= pageCount; p++) {
        pagesInfo[p - 1].shown = first <= p && p < first + columns;
        pagesInfo[p - 1].visibleRatio = 0;
    }
    Layout(zoomVirtual, rotation);
}

void DisplayModel::UpdateVisibility() {
    if (!pagesInfo)
        return;
    RectL viewport(scrollOffset.x, scrollOffset.y, viewportSize.dx, viewportSize.dy);
    for (int n = 1; n <= pageCount; n++) {
        PageInfo* pageInfo = &pagesInfo[n - 1];
        if (!pageInfo->shown) {
            pageInfo->visibleRatio = 0;
            continue;
        }
        const RectL& pageRect = pageInfo->pos;
        RectL visible = pageRect.Intersect(viewport);
        pageInfo->visibleRatio = 0;
        if (!visible.IsEmpty() && TV_INVARIANT(SOURCE_UNIT, pageRect.dx > 0 && pageRect.dy > 0)) {
            double area = static_cast<double>(visible.dx) * visible.dy;
            pageInfo->visibleRatio = static_cast<float>(area / (static_cast<double>(pageRect.dx) * pageRect.dy));
        }
        pageInfo->pageOnScreen = RectI(ToViewport(pageRect.x - scrollOffset.x), ToViewport(pageRect.y - scrollOffset.y),
                                       static_cast<int>(pageRect.dx), static_cast<int>(pageRect.dy));
    }
}

void DisplayModel::RequestVisiblePages() {
    if (!pagesInfo)
        return;
    int firstVisible = 0, lastVisible = 0;
    for (int n = 1; n <= pageCount; n++) {
        if (pagesInfo[n - 1].visibleRatio > 0) {
            callback->PageNeedsRendering(n);
            if (!firstVisible)
                firstVisible = n;
            lastVisible = n;
        }
    }
    if (!firstVisible) {
        callback->PageNeedsRendering(1);
        return;
    }
    // The neighbours the user is most likely to scroll to next.
    if (lastVisible < pageCount)
        callback->PageNeedsRendering(lastVisible + 1);
    if (firstVisible > 1)
        callback->PageNeedsRendering(firstVisible - 1);
}
