// Selecting with the mouse: a drag over the canvas selects a rectangle
// (with Ctrl) or text. The canvas's mouse handling starts, follows and ends
// the drag through these; what is selected and how it is shown belongs here.
#pragma once
#include <windows.h>

class WindowInfo;

// A left press at a canvas point starts a selection (keys: the mouse
// message's key flags): captures the mouse and starts the 20 ms tick.
void BeginSelection(WindowInfo* win, int x, int y, WPARAM keys);
// The button went up at (x, y); aborted: it was a click, not a drag.
void EndSelection(WindowInfo* win, int x, int y, bool aborted);
// While dragging near an edge of the canvas the view scrolls, and the start
// of the selection moves with the document.
void AutoScrollSelection(WindowInfo* win, int x, int y);
