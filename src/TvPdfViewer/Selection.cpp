#include "TvPdfViewer/Selection.h"

#include "TvPdfViewer/CanvasInput.h"
#include "TvPdfViewer/ViewerStubs.h"
#include "TvPdfViewer/WindowInfo.h"

namespace {

// Edge band (at 96 dpi) in which a selection drag scrolls, and the step per
// tick.
constexpr int kEdgeBand = 15;
constexpr int kEdgeScrollStep = 10;

// Gives the scroll step for one axis. At scale 2 the near band is 30 pixels wide: pos 29 gives
// -10, pos 30 gives 0. A negative pos, with the captured mouse outside the canvas, scrolls too.
int EdgeScroll(int pos, int size, float scale) {
    if (pos < kEdgeBand * scale)
        return -kEdgeScrollStep;
    if (pos > scale * (size - kEdgeBand))
        return kEdgeScrollStep;
    return 0;
}

}  // namespace

void BeginSelection(WindowInfo* win, int x, int y, WPARAM keys) {
    ClearSelection(win, true);
    win->selectionRect = RectI(x, y, 0, 0);
    win->showSelection = true;
    win->mouseAction = MA_SELECTING;
    // Ctrl alone selects a rectangle; otherwise a press on a page selects
    // its text (the text selection's anchor is set here once it exists).
    bool rectangleOnly = (keys & MK_CONTROL) && !(keys & MK_SHIFT);
    if (!rectangleOnly && win->dm && win->dm->ValidPageNo(win->dm->PageAtPoint(PointI(x, y))))
        win->mouseAction = MA_SELECTING_TEXT;
    SetCapture(win->hwndCanvas);
    SetTimer(win->hwndCanvas, kSmoothScrollTimerId, 20, nullptr);
    win->RepaintAsync(0);
}

void EndSelection(WindowInfo* win, int x, int y, bool aborted) {
    if (GetCapture() == win->hwndCanvas)
        ReleaseCapture();
    KillTimer(win->hwndCanvas, kSmoothScrollTimerId);
    win->selectionRect = RectI::FromCorners(win->selectionRect.TL(), PointI(x, y));
    // Nothing is kept yet: the selected pages and text join here.
    (void)aborted;
    ClearSelection(win, true);
    win->RepaintAsync(0);
}

void AutoScrollSelection(WindowInfo* win, int x, int y) {
    if (!win->dm)
        return;
    int sx = EdgeScroll(x, win->canvasRc.dx, win->uiScale);
    int sy = EdgeScroll(y, win->canvasRc.dy, win->uiScale);
    if (sx == 0 && sy == 0)
        return;
    PointI before = win->dm->ScrollOffset();
    MoveDocBy(win, sx, sy);
    // The move may hit the document's end or leave no model; the difference is then smaller or
    // zero.
    PointI after = win->dm ? win->dm->ScrollOffset() : before;
    // The start moves with the page while the far corner stays under the mouse. Scrolling down by
    // 10 turns y 200, dy 50 into y 190, dy 60: the bottom remains 250.
    win->selectionRect.x += before.x - after.x;
    win->selectionRect.dx += after.x - before.x;
    win->selectionRect.y += before.y - after.y;
    win->selectionRect.dy += after.y - before.y;
}
