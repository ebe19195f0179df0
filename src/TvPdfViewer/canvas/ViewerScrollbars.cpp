#include "TvPdfViewer/canvas/ViewerScrollbars.h"

#include <algorithm>
#include <cmath>

#include "TvPdfViewer/frame/WindowInfo.h"
#include "TvPdfViewer/canvas/ViewerZoom.h"
#include "winkit/WinUtil.h"

namespace {

// Pixels per line step of a scroll bar.
constexpr int LINE_STEP = 16;

// One wheel notch (WHEEL_DELTA) divided by the lines it scrolls; -1 when it
// scrolls a page, 0 when it scrolls nothing.
int gDeltaPerLine = WHEEL_DELTA / 3;

// Set while the wheel is handed to the table of contents, which may hand it
// back to its parent.
bool gForwardingWheel = false;

const ScrollbarLayout NOT_NEEDED = {99, 100, 0, false};

// The largest range a scroll bar is given; a taller document counts in
// steps of several pixels.
constexpr long long MAX_BAR_RANGE = 1 << 30;

long long BarUnit(long long length) { return length > MAX_BAR_RANGE ? (length + MAX_BAR_RANGE - 1) / MAX_BAR_RANGE : 1; }

void ApplyScrollbar(HWND hwnd, int bar, const ScrollbarLayout& layout) {
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    si.nMin = 0;
    si.nMax = layout.max;
    si.nPage = static_cast<UINT>(layout.page);
    si.nPos = layout.pos;
    si.nTrackPos = layout.pos;
    SetScrollInfo(hwnd, bar, &si, TRUE);
    ShowScrollBar(hwnd, bar, layout.shown);
}

int ScrollPos(HWND hwnd, int bar) {
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    GetScrollInfo(hwnd, bar, &si);
    return si.nPos;
}

// The wheel set to scroll pages: the bar's page per notch (down or right
// for a turn towards the user).
int WheelPageStep(WindowInfo* win, int bar, int delta) {
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_PAGE;
    GetScrollInfo(win->hwndCanvas, bar, &si);
    return -MulDiv(static_cast<int>(si.nPage), delta, WHEEL_DELTA);
}

// Adds the wheel's turn to what is left of earlier ones and scrolls a line
// (up or left with SB_LINEUP, which is SB_LINELEFT) per deltaPerLine of it:
// small steps of a fine wheel add up to whole lines.
void AccumulateWheel(WindowInfo* win, UINT msg, int delta) {
    win->wheelAccumDelta += delta;
    while (win->wheelAccumDelta >= gDeltaPerLine) {
        SendMessageW(win->hwndCanvas, msg, SB_LINEUP, 0);
        win->wheelAccumDelta -= gDeltaPerLine;
    }
    while (win->wheelAccumDelta <= -gDeltaPerLine) {
        SendMessageW(win->hwndCanvas, msg, SB_LINEDOWN, 0);
        win->wheelAccumDelta += gDeltaPerLine;
    }
}

// Shift+wheel: the same line steps sideways (wheel up scrolls left).
void WheelHorizontally(WindowInfo* win, int delta) {
    if (gDeltaPerLine == 0)
        return;
    if (gDeltaPerLine < 0) {
        if (int dx = WheelPageStep(win, SB_HORZ, delta))
            win->dm->MoveScrollX(dx);
        return;
    }
    AccumulateWheel(win, WM_HSCROLL, delta);
}

}  // namespace

// A range in document pixels as a bar sees it: in units of `unit` pixels.
ScrollbarLayout BarLayout(long long max, long long page, long long pos) {
    long long unit = BarUnit(max + 1);
    return ScrollbarLayout{static_cast<int>(max / unit), static_cast<int>(std::max(page / unit, 1LL)),
                           static_cast<int>(pos / unit), true, unit};
}

ScrollbarLayout HorizontalScrollbarFor(int viewportDx, long long documentDx, long long scrollX) {
    if (viewportDx >= documentDx)
        return NOT_NEEDED;
    return BarLayout(documentDx - 1, viewportDx, scrollX);
}

ScrollbarLayout VerticalScrollbarFor(int viewportDy, long long documentDy, long long scrollY, float zoomVirtual) {
    if (viewportDy >= documentDy)
        return NOT_NEEDED;
    if (zoomVirtual == ZoomFitPage)
        return BarLayout(documentDy - 1, viewportDy, scrollY);
    long long page = static_cast<long long>(std::floor(0.95 * viewportDy));
    return BarLayout(documentDy - 1 + page - viewportDy, page, scrollY);
}

void UpdateCanvasScrollbars(WindowInfo* win, SizeL documentSize) {
    DisplayModel* dm = win->dm;
    if (!dm || !win->hwndCanvas)
        return;
    SizeI viewport = dm->ViewportSize();
    PointL offset = dm->ScrollOffset();
    ApplyScrollbar(win->hwndCanvas, SB_HORZ, HorizontalScrollbarFor(viewport.dx, documentSize.dx, offset.x));
    ApplyScrollbar(win->hwndCanvas, SB_VERT,
                   VerticalScrollbarFor(viewport.dy, documentSize.dy, offset.y, dm->ZoomVirtual()));
}

void OnCanvasScroll(WindowInfo* win, int bar, int code) {
    DisplayModel* dm = win->dm;
    if (!dm)
        return;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(win->hwndCanvas, bar, &si);
    SizeL document = dm->DocumentSize();
    long long unit = BarUnit((bar == SB_VERT ? document.dy : document.dx));
    // Steps are taken in document pixels; the bar shows them in its units.
    PointL offset = dm->ScrollOffset();
    long long before = bar == SB_VERT ? offset.y : offset.x;
    long long pos = before;
    long long lineStep = LINE_STEP;
    if (bar == SB_VERT && !displayModeContinuous(dm->GetDisplayMode()) && dm->ZoomVirtual() == ZoomFitPage)
        lineStep = 1;
    switch (code) {
        case SB_LINEUP:
            pos -= lineStep;
            break;
        case SB_LINEDOWN:
            pos += lineStep;
            break;
        case SB_PAGEUP:
            pos -= static_cast<long long>(si.nPage) * unit;
            break;
        case SB_PAGEDOWN:
            pos += static_cast<long long>(si.nPage) * unit;
            break;
        case SB_THUMBTRACK:
            pos = static_cast<long long>(si.nTrackPos) * unit;
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            pos = static_cast<long long>(si.nMax) * unit;
            break;
        default:
            break;
    }
    // The bar's range limits the position as the bar itself would.
    long long largest = (static_cast<long long>(si.nMax) - std::max<long long>(si.nPage, 1) + 1) * unit;
    pos = std::clamp<long long>(pos, 0, std::max(largest, 0LL));
    if (pos == before)
        return;
    si.fMask = SIF_POS;
    si.nPos = static_cast<int>(pos / unit);
    SetScrollInfo(win->hwndCanvas, bar, &si, TRUE);
    if (bar == SB_VERT)
        dm->SetScrollY(pos);
    else
        dm->SetScrollX(pos);
}

LRESULT OnCanvasMouseWheel(WindowInfo* win, WPARAM wParam, LPARAM lParam) {
    DisplayModel* dm = win->dm;
    if (!dm)
        return 0;
    if (win->tocVisible && win->hwndTocTree && !gForwardingWheel && IsCursorOverWindow(win->hwndTocTree)) {
        gForwardingWheel = true;
        LRESULT result = SendMessageW(win->hwndTocTree, WM_MOUSEWHEEL, wParam, lParam);
        gForwardingWheel = false;
        return result;
    }
    int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    WPARAM keys = GET_KEYSTATE_WPARAM(wParam);
    if ((keys & (MK_CONTROL | MK_RBUTTON)) || GetKeyState(VK_CONTROL) < 0) {
        POINT cursor;
        GetCursorPos(&cursor);
        ScreenToClient(win->hwndCanvas, &cursor);
        PointI fixPoint(cursor.x, cursor.y);
        dm->ScaleZoom(delta < 0 ? 0.8333333f : 1.2f, &fixPoint);
        UpdateZoomButtons(win);
        // Zooming with the right button held: its release is no click.
        if (keys & MK_RBUTTON)
            win->dragStartPending = false;
        return 0;
    }
    if (keys & MK_SHIFT) {
        WheelHorizontally(win, delta);
        return 0;
    }
    bool continuous = displayModeContinuous(dm->GetDisplayMode());
    if (!continuous && dm->ZoomVirtual() == ZoomFitContent) {
        if (delta <= 0)
            dm->PageForward();
        else
            dm->PageBack(0);
        return 0;
    }
    if (gDeltaPerLine == 0)
        return 0;
    if (gDeltaPerLine < 0) {
        if (int dy = WheelPageStep(win, SB_VERT, delta))
            dm->MoveScrollY(dy, true);
        return 0;
    }
    int before = ScrollPos(win->hwndCanvas, SB_VERT);
    AccumulateWheel(win, WM_VSCROLL, delta);
    // At the top or bottom of a page shown alone the wheel turns the page.
    if (!continuous && win->dm && ScrollPos(win->hwndCanvas, SB_VERT) == before) {
        if (delta <= 0)
            win->dm->PageForward();
        else
            win->dm->PageBack(-1);
    }
    return 0;
}

void ReadWheelSetting() {
    UINT lines = 3;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        lines = 3;
    if (lines == WHEEL_PAGESCROLL)
        gDeltaPerLine = -1;
    else if (lines == 0)
        gDeltaPerLine = 0;
    else
        gDeltaPerLine = WHEEL_DELTA / static_cast<int>(lines);
}
