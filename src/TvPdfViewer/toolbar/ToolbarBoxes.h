// The page box and the find box inside the viewer's toolbar (used by
// ViewerToolbar.cpp; the rest of the viewer goes through ViewerToolbar.h).
#pragma once
#include <windows.h>

class WindowInfo;

// Labels, white frames, edit boxes and the page total, as children of the
// toolbar; the edit boxes get their own procedures.
void CreateToolbarBoxes(WindowInfo* win, HINSTANCE instance);
// Height of the white frames around the boxes.
int ToolbarBoxFrameHeight(WindowInfo* win);
// One of the boxes' edit controls.
bool IsToolbarBox(WindowInfo* win, HWND hwnd);
