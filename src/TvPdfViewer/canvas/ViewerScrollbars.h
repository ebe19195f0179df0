// The canvas's scroll bars: set from the display model, and turned back into
// scrolling when the user moves them or turns the mouse wheel.
#pragma once
#include <windows.h>

#include "base/BaseUtil.h"

class WindowInfo;

// One scroll bar's range (minimum 0), page and position, and whether it is
// shown; in steps of `unit` document pixels, so that a document taller than
// a scroll bar counts (one thumb position per pixel up to 2^30) still fits.
struct ScrollbarLayout {
    int max;
    int page;
    int pos;
    bool shown;
    long long unit = 1;
};

ScrollbarLayout HorizontalScrollbarFor(int viewportDx, long long documentDx, long long scrollX);
// Except when fitting whole pages, a page step keeps 5 percent of the view
// on screen, and the largest position stays documentDy - viewportDy.
ScrollbarLayout VerticalScrollbarFor(int viewportDy, long long documentDy, long long scrollY, float zoomVirtual);

// Sets both bars of the canvas from the model (DocumentSizeChanged).
void UpdateCanvasScrollbars(WindowInfo* win, SizeL documentSize);
// WM_HSCROLL (bar SB_HORZ) and WM_VSCROLL (SB_VERT) of the canvas.
void OnCanvasScroll(WindowInfo* win, int bar, int code);
// WM_MOUSEWHEEL of the canvas (the frame forwards its own).
LRESULT OnCanvasMouseWheel(WindowInfo* win, WPARAM wParam, LPARAM lParam);
// Reads the system's wheel setting (at frame creation and on WM_WININICHANGE).
void ReadWheelSetting();
