// The viewer's keys. Key presses reach the frame (which takes the focus
// whenever the canvas is clicked); the find box and the page box pass theirs
// through OnViewerKeyDown with inTextBox set and keep a key that is not
// handled. A host translates its accelerators first, so keys it covers never
// arrive here. UI thread only.
#pragma once
#include <windows.h>

class WindowInfo;

// WM_KEYDOWN: paging, scrolling, rotating and the Ctrl shortcuts. Whether
// the key was handled.
bool OnViewerKeyDown(WindowInfo* win, WPARAM key, bool inTextBox);
// WM_CHAR: Tab, Escape, Backspace, Enter, Space, "+", "-" and "i".
bool OnViewerChar(WindowInfo* win, WPARAM ch);
// Tab: the frame, the page box, the find box and the table of contents in
// turn (backwards with Shift), skipping those not shown.
void CycleFocus(WindowInfo* win);
// New string (free()) with the page information shown for "i":
// "页码: 3 / 12", or with page labels "页码: iii (3 / 12)".
WCHAR* PageInfoText(WindowInfo* win, int pageNo);
