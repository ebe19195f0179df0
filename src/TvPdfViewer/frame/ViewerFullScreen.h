// Full screen and presentation: the viewer's frame covers its monitor,
// without the toolbar, the table of contents or the canvas's edge.
// Presentation also shows one page at a time fitted to the screen on black,
// and hides the idle cursor. The two exclude each other.
//
// Whether the viewer is full screen is its host's decision: the viewer's
// keys and commands ask the host (WM_VIEWER_FULLSCREEN_REQUEST, Viewer.h),
// which changes the look through EnterFullScreen and ExitFullScreen. Only a
// host that does not answer leaves the decision to the viewer.
//
// The frame is a child window: it is placed over the monitor's rectangle in
// its parent's coordinates. UI thread only.
#pragma once

#include "TvPdfViewer/Viewer.h"

class WindowInfo;

// Asks the host to toggle a mode or to leave it; decides alone when the host
// does not own full screen.
void RequestFullScreen(WindowInfo* win, viewer::FullScreenRequest request);
// The look of a mode; entering one leaves the other first.
void EnterFullScreen(WindowInfo* win, bool presentation);
// Leaves whichever mode is on and restores the frame, the toolbar and the
// table of contents.
void ExitFullScreen(WindowInfo* win);
// Frame layout while a mode is on: the frame back over its monitor if the
// host moved it.
void KeepFrameFullScreen(WindowInfo* win);
