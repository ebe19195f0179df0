// Shared behaviour of the viewer's single-line edit boxes (page box, find box,
// dialog fields): all text is selected when the box gets the focus by
// keyboard or by a click that makes no selection, and Ctrl+Backspace deletes
// the word before the caret.
#pragma once
#include <windows.h>

// Messages the filter posts to the box to finish its work once the box has
// handled the triggering input itself.
constexpr UINT WM_EDITBOX_SELECT_ALL = WM_APP + 1;
constexpr UINT WM_EDITBOX_DELETE_WORD = WM_APP + 2;

// Call from the box's window procedure for every message. True means the
// filter consumed it: skip the procedure's own handling of that message, but
// still pass it on to the previous window procedure.
bool EditBoxFilter(HWND hwnd, UINT msg, WPARAM wp);
