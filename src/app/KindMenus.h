// What the menus and the main toolbar offer for each document kind.
#pragma once
#include <windows.h>

namespace app {

// Rebuilds the File (first) and View (second) pop-ups of `menu` and shows or
// hides the zoom, fit, find and page buttons of `toolbar` for `kind` (-1: none).
void ApplyMenusForKind(HMENU menu, HWND toolbar, int kind);

}  // namespace app
