// Going to a page the user names by its label (or number).
#pragma once
#include <windows.h>

class WindowInfo;

// Shows the page with that label, or that number, adding the jump to the
// history; false (the view stays) when the text names no page.
bool GoToPageLabel(WindowInfo* win, const WCHAR* label);
// Ctrl+G and the go-to-page command: focuses the page box while the toolbar
// is shown, otherwise asks with the go-to-page dialog.
void GoToPageCommand(WindowInfo* win);
