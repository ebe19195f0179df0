// Creation of toolbars from toolbar resources, and of rebars and their bands.
#pragma once
#include <windows.h>

namespace winkit {

// Toolbar resource type: a version word (1), the button width and height, the
// item count and one command word per item (0 = separator).
constexpr WORD TOOLBAR_RESOURCE_TYPE = 241;

// Creates a flat toolbar with tooltips from toolbar resource `id`, with the
// button images of the bitmap of the same number (the colour of its top-left
// pixel is transparent). Separators are `separatorWidth` pixels wide.
// Notifications (tooltip texts) go to `notifyOwner`.
HWND CreateToolBarFromResource(HWND parent, UINT id, HWND notifyOwner, int separatorWidth = 8);

// A text field in `toolbar` right after the button of `afterCommand`:
// a separator `width` pixels wide with a centred static text over it, in
// `font`. Returns the static control (none on failure).
HWND AddToolBarLabel(HWND toolbar, UINT afterCommand, int width, HFONT font);

// A rebar: automatic size, band borders, variable-height rows, no divider.
HWND CreateReBar(HWND parent);

// Appends `child` as a band on a new row of the rebar; returns its index or -1.
int AddReBarBand(HWND rebar, HWND child);

// Shows or hides the band at `index`.
void ShowReBarBand(HWND rebar, int index, bool show);

// A status bar along the bottom of `parent`, with a sizing grip; hidden until shown.
HWND CreateStatusBar(HWND parent, UINT id);
// Sets the parts' right edges (in pixels; -1 reaches the right end) and
// texts; a text is sent only when it changed.
void SetStatusBarParts(HWND bar, const int* rightEdges, int count);
void SetStatusBarText(HWND bar, int part, const wchar_t* text);

}  // namespace winkit
