// Mouse input on the canvas: dragging the document with the left or right
// button, middle-button auto-scrolling, clicks that follow links or turn
// pages in full screen, the cursor and the infotip over links and comments.
// All on the UI thread; every handler does nothing without a document
// unless it says otherwise.
#pragma once
#include <windows.h>

#include "base/BaseUtil.h"

class WindowInfo;

// Key flags (MK_*) as the mouse messages give them.
void OnLeftButtonDown(WindowInfo* win, int x, int y, WPARAM keys);
void OnLeftButtonUp(WindowInfo* win, int x, int y, WPARAM keys);
// Without a document it only focuses the frame.
void OnRightButtonDown(WindowInfo* win, int x, int y);
void OnRightButtonUp(WindowInfo* win, int x, int y, WPARAM keys);
// A right double click counts as a press only in full screen or
// presentation (where the right button pages back).
void OnRightButtonDoubleClick(WindowInfo* win, int x, int y, WPARAM keys);
// The middle button starts or ends auto-scrolling.
void OnMiddleButtonDown(WindowInfo* win, int x, int y);
void ToggleAutoScroll(WindowInfo* win, int x, int y);
void OnMouseMove(WindowInfo* win, int x, int y);
// The canvas lost the mouse capture (another window took it, or the button
// went up elsewhere): a drag ends where it is.
void OnCaptureChanged(WindowInfo* win);
// Canvas timers 2 (selection and auto-scroll tick) and 3 (hide the cursor
// in presentation).
void OnCanvasTimer(WindowInfo* win, UINT_PTR id);

// Scrolls the view by (dx, dy) pixels, except while the left press that is
// going on started on a link.
void MoveDocBy(WindowInfo* win, int dx, int dy);
void DraggingStart(WindowInfo* win, int x, int y, bool right);
// Ends a drag; unless aborted (the press was a click) the movement up to
// (x, y) is applied as well.
void DraggingStop(WindowInfo* win, int x, int y, bool aborted);
// Whether a press at `start` is still a click with the pointer at (x, y).
bool WithinDragThreshold(PointI start, int x, int y);

// WM_SETCURSOR of the canvas; false lets the default handling run.
bool OnSetCursor(WindowInfo* win);
// The infotip: a tool over `rect` (canvas pixels) showing `text`; none or
// empty text removes it.
void CreateInfotip(WindowInfo* win, const WCHAR* text, RectI rect);
void DeleteInfotip(WindowInfo* win);

// The document goes: ends a drag in progress and forgets the link under the
// last press (elements must go before their engine).
void ResetCanvasInput(WindowInfo* win);
