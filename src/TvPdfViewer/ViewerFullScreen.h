// Full screen and presentation: the viewer's frame covers its monitor,
// without the toolbar, the table of contents or the canvas's edge.
// Presentation also shows one page at a time fitted to the screen on black,
// and hides the idle cursor. The two exclude each other.
//
// The frame is a child window: it is placed over the monitor's rectangle in
// its parent's coordinates. Before it moves, the parent is sent
// WM_VIEWER_FULLSCREEN (PdfXpsFrame.h) so that a host can make its own
// window cover the screen too. UI thread only.
#pragma once

class WindowInfo;

// The toggle command of either mode; switching from one mode to the other
// first leaves the one that is on.
void ToggleFullScreen(WindowInfo* win, bool presentation);
void EnterFullScreen(WindowInfo* win, bool presentation);
// Leaves whichever mode is on and restores the frame, the toolbar and the
// table of contents.
void ExitFullScreen(WindowInfo* win);
// Frame layout while a mode is on: the frame back over its monitor if the
// host moved it.
void KeepFrameFullScreen(WindowInfo* win);
