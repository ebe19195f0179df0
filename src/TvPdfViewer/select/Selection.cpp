/*
 * Turns a mouse drag over the canvas into a list of page rectangles and keeps it in step with
 * scrolling and late page text. BeginSelection sets the anchor in selectionRect and the drag's
 * kind in mouseAction, AutoScrollSelection shifts the anchor as the view moves, and EndSelection
 * builds the final list. Rectangle drags go through FromScreenRect, text drags through the model's
 * TextSelection and FromTextSelection. The list in selectionOnPage is owned by the window, so
 * ClearSelection frees the old one before another is stored.
 */
#include "TvPdfViewer/select/Selection.h"

#include <algorithm>
#include <new>

#include "TvPdfViewer/canvas/CanvasInput.h"
#include "TvPdfViewer/document/UIWorkQueue.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "winkit/WinUtil.h"

namespace {

// Edge band (at 96 dpi) in which a selection drag scrolls, and the step per
// tick.
constexpr int EDGE_BAND = 15;
constexpr int EDGE_SCROLL_STEP = 10;

// The near band grows with the display scale: at scale 1 position 14 gives -10 and 15 gives 0, at
// scale 2 the band reaches to 29.
int EdgeScroll(int pos, int size, float scale) {
    if (pos < EDGE_BAND * scale)
        return -EDGE_SCROLL_STEP;
    if (pos > scale * (size - EDGE_BAND))
        return EDGE_SCROLL_STEP;
    return 0;
}

TextSelection* TextSelectionOf(WindowInfo* win) { return win->dm ? win->dm->GetTextSelection() : nullptr; }

// Text the selection waited for has arrived: a drag in progress follows the
// mouse again at the next paint; a finished one is rebuilt.
class SelectionTextArrived : public UIThreadWorkItem {
public:
    explicit SelectionTextArrived(WindowInfo* win) : UIThreadWorkItem(win) {}

    void Execute() override {
        // The selection may have been cleared or completed since the item was queued, so its state
        // is tested again. During a drag the repaint is enough, since PaintSelection calls
        // UpdateTextSelection itself.
        TextSelection* ts = win ? TextSelectionOf(win) : nullptr;
        if (!ts || !ts->Incomplete() || !win->showSelection)
            return;
        if (win->mouseAction != MA_SELECTING_TEXT)
            UpdateTextSelection(win, false);
        win->RepaintAsync(0);
    }
};

// Helper thread of the text selection.
void QueueSelectionTextArrived(void* user) {
    UIThreadWorkItem* item = new (std::nothrow) SelectionTextArrived(static_cast<WindowInfo*>(user));
    if (item)
        QueueWorkItem(item);
}

}  // namespace

void ClearSelection(WindowInfo* win, bool alsoText) {
    if (!win)
        return;
    delete win->selectionOnPage;
    win->selectionOnPage = nullptr;
    win->showSelection = false;
    // UpdateTextSelection passes false, because it reads the text selection's rectangles right
    // after the call.
    if (alsoText) {
        if (TextSelection* ts = TextSelectionOf(win))
            ts->Reset();
    }
}

void BeginSelection(WindowInfo* win, int x, int y, WPARAM keys) {
    ClearSelection(win, true);
    win->selectionRect = RectI(x, y, 0, 0);
    win->showSelection = true;
    win->mouseAction = MA_SELECTING;
    // Ctrl alone selects a rectangle; otherwise a press on a page selects
    // its text.
    bool rectangleOnly = (keys & MK_CONTROL) && !(keys & MK_SHIFT);
    DisplayModel* dm = win->dm;
    TextSelection* ts = dm ? dm->GetTextSelection() : nullptr;
    int n = dm ? dm->PageAtPoint(PointI(x, y)) : -1;
    // ts is non-null only with a model, so dm can be used after that test. A press beside the
    // pages stays a rectangle drag, and Ctrl with Shift selects text.
    if (!rectangleOnly && ts && dm->ValidPageNo(n)) {
        ts->NotifyWhenLoaded(QueueSelectionTextArrived, win);
        PointD pt = dm->ScreenToPage(PointI(x, y), n);
        ts->StartAtPoint(n, pt.x, pt.y);
        win->mouseAction = MA_SELECTING_TEXT;
    }
    SetCapture(win->hwndCanvas);
    SetTimer(win->hwndCanvas, SMOOTH_SCROLL_TIMER_ID, 20, nullptr);
    win->RepaintAsync(0);
}

void UpdateTextSelection(WindowInfo* win, bool extend) {
    TextSelection* ts = win ? TextSelectionOf(win) : nullptr;
    if (!ts)
        return;
    if (extend) {
        // The far corner of selectionRect is the mouse position. Off the pages the text selection
        // keeps its earlier end.
        PointI pt = win->selectionRect.BR();
        int n = win->dm->PageAtPoint(pt);
        if (win->dm->ValidPageNo(n)) {
            PointD p = win->dm->ScreenToPage(pt, n);
            ts->ExtendToPoint(n, p.x, p.y);
        }
    } else {
        ts->Refresh();
    }
    ClearSelection(win, false);
    win->selectionOnPage = FromTextSelection(*ts);
    win->showSelection = true;
}

void EndSelection(WindowInfo* win, int x, int y, bool aborted) {
    if (GetCapture() == win->hwndCanvas)
        ReleaseCapture();
    KillTimer(win->hwndCanvas, SMOOTH_SCROLL_TIMER_ID);
    if (win->mouseAction == MA_SELECTING_TEXT)
        UpdateTextSelection(win, true);
    win->selectionRect = RectI::FromCorners(win->selectionRect.TL(), PointI(x, y));
    TextSelection* ts = TextSelectionOf(win);
    if (aborted || !win->dm) {
        ClearSelection(win, true);
    } else if (win->mouseAction == MA_SELECTING) {
        if (win->selectionRect.IsEmpty()) {
            ClearSelection(win, true);
        } else {
            ClearSelection(win, false);
            win->selectionOnPage = FromScreenRect(win->dm, win->selectionRect);
            win->showSelection = win->selectionOnPage != nullptr;
        }
    } else if (win->mouseAction == MA_SELECTING_TEXT) {
        // A selection whose text is still coming stays and grows when it
        // arrives.
        bool nothing = !win->selectionOnPage || win->selectionOnPage->Count() == 0;
        // An incomplete selection must keep showSelection set, since SelectionTextArrived does
        // nothing for a hidden one.
        if (nothing && !(ts && ts->Incomplete()))
            ClearSelection(win, true);
    }
    win->RepaintAsync(0);
}

void AutoScrollSelection(WindowInfo* win, int x, int y) {
    if (!win->dm)
        return;
    int sx = EdgeScroll(x, win->canvasRc.dx, win->uiScale);
    int sy = EdgeScroll(y, win->canvasRc.dy, win->uiScale);
    if (sx == 0 && sy == 0)
        return;
    PointL before = win->dm->ScrollOffset();
    MoveDocBy(win, sx, sy);
    // The offsets give the step really taken, which may be less than asked for. If the y offset
    // goes from 100 to 110, y drops by 10 and dy grows by 10: the anchor follows the page and y +
    // dy stays put under the mouse.
    PointL after = win->dm ? win->dm->ScrollOffset() : before;
    win->selectionRect.x += before.x - after.x;
    win->selectionRect.dx += after.x - before.x;
    win->selectionRect.y += before.y - after.y;
    win->selectionRect.dy += after.y - before.y;
}

void SelectAll(WindowInfo* win) {
    if (!win || !win->dm)
        return;
    HWND focus = GetFocus();
    if (focus && (focus == win->hwndFindBox || focus == win->hwndPageBox)) {
        SendMessageW(focus, EM_SETSEL, 0, -1);
        return;
    }
    // With text rectangles left over, CopySelection would take this for a text selection.
    ClearSelection(win, true);
    // Far beyond any page on either side; width and height still fit an int.
    constexpr int FAR_OFFSET = 1 << 30;
    win->selectionRect = RectI(-FAR_OFFSET, -FAR_OFFSET, 0x7FFFFFFF, 0x7FFFFFFF);
    win->selectionOnPage = FromScreenRect(win->dm, win->selectionRect);
    win->showSelection = win->selectionOnPage != nullptr;
    win->RepaintAsync(0);
}

bool SelectionFixPoint(WindowInfo* win, PointI* fixPoint) {
    DisplayModel* dm = win->dm;
    if (!dm || !win->showSelection || !win->selectionOnPage)
        return false;
    RectI s;
    for (const PageSelection& sel : *win->selectionOnPage)
        s = s.Union(ScreenRect(sel, dm));
    if (s.IsEmpty())
        return false;
    RectI client = ClientRect(win->hwndCanvas);
    // This doubles the distance of the selection's centre from the canvas centre, so that zooming
    // to twice the size centres the selection. With a canvas 800 wide and a selection from 300 to
    // 400, pt.x is 600 + 100 - 400 = 300; keeping 300 fixed moves the centre from 350 to 400. The
    // clamp keeps the point within the selection.
    PointI pt(2 * s.x + s.dx - client.dx / 2, 2 * s.y + s.dy - client.dy / 2);
    pt.x = std::clamp(pt.x, s.x, s.x + s.dx);
    pt.y = std::clamp(pt.y, s.y, s.y + s.dy);
    int n = dm->PageAtPoint(pt);
    // Between the pages of a longer selection there may be no page at the point; fixPoint is then
    // left untouched.
    if (!dm->ValidPageNo(n) || !dm->PageVisible(n))
        return false;
    *fixPoint = pt;
    return true;
}

Vec<PageSelection>* FromScreenRect(DisplayModel* dm, RectI rect) {
    Vec<PageSelection>* list = new (std::nothrow) Vec<PageSelection>();
    if (!list)
        return nullptr;
    for (int n = 1; n <= dm->PageCount(); n++) {
        const PageInfo* info = dm->PageInfoFor(n);
        if (!info || !info->shown)
            continue;
        RectI s = rect.Intersect(info->pageOnScreen);
        if (s.IsEmpty())
            continue;
        // Page y grows upwards and the page may be rotated, so the top left corner on screen need
        // not have the smallest page coordinates. The rectangle is therefore built from two
        // opposite corners.
        PointD p1 = dm->ScreenToPage(s.TL(), n);
        PointD p2 = dm->ScreenToPage(s.BR(), n);
        list->Append(PageSelection{n, RectD::FromCorners(p1, p2)});
    }
    return list;
}

Vec<PageSelection>* FromTextSelection(const TextSelection& ts) {
    Vec<PageSelection>* list = new (std::nothrow) Vec<PageSelection>();
    for (int i = 0; list && i < ts.result.len; i++)
        list->Append(PageSelection{ts.result.pages[i], ts.result.rects[i].Convert<double>()});
    return list;
}

RectI ScreenRect(const PageSelection& sel, const DisplayModel* dm) {
    const PageInfo* info = dm->PageInfoFor(sel.pageNo);
    // DrawSelectionRect skips the empty rectangle returned here, so a page out of view costs no
    // drawing.
    if (!info || info->visibleRatio <= 0)
        return RectI();
    return dm->PageToScreen(sel.pageNo, sel.rect);
}
