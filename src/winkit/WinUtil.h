// Window, clipboard and painting helpers of the viewer. They work in screen or
// client pixels and are meant for the UI thread.
#pragma once
#include <windows.h>

#include "base/BaseUtil.h"
#include "winkit/EditBoxFilter.h"
#include "winkit/OffscreenBuffer.h"

// Client or window rectangle; all zero when the window cannot be queried.
RectI ClientRect(HWND hwnd);
RectI WindowRect(HWND hwnd);
// New string with the window's text; none on failure.
WCHAR* WindowText(HWND hwnd);
// Maps a rectangle from one window's client coordinates to another's (either
// window may be null for the screen).
RectI MapRectToWindow(RectI rect, HWND from, HWND to);
// Extent of `text` drawn with the window's current font.
SizeI TextSizeInWindow(HWND hwnd, const WCHAR* text);
// Whether the cursor lies in the window rectangle (edges inclusive).
bool IsCursorOverWindow(HWND hwnd);
// The monitor nearest the window; the primary screen when that fails.
RectI FullscreenRect(HWND hwnd);
// Moves (never resizes) a rectangle into the work area of the monitor nearest
// to it: per axis to the work area's start when it begins before it,
// otherwise back so that it ends at the work area's end when it sticks out.
RectI ShiftRectToWorkArea(RectI rect);
// Centres a window over its parent (the desktop when it has none), kept in
// the work area, without resizing it or changing its Z order.
void CenterDialog(HWND hwnd);
// Sets or clears `bits` in the window long at `index` (GWL_STYLE, GWL_EXSTYLE).
void SetWindowStyleBits(HWND hwnd, LONG_PTR bits, bool enable, int index = GWL_STYLE);

// Puts a copy of `text` on the clipboard as CF_UNICODETEXT. The caller has
// opened and emptied the clipboard. False when nothing was put there.
bool CopyTextToClipboard(const WCHAR* text);

// The rectangle's outline with the current pen, inside its right and bottom
// edges (the last pixel column and row belong to the outline).
void OutlineRect(HDC hdc, RectI rect);
// One line of text centred in `rect` on a transparent background.
void DrawCenteredText(HDC hdc, RectI rect, const WCHAR* text, bool rightToLeft = false);
// The viewer's message font: "MS Shell Dlg", 14 pixels at 96 dpi, scaled to
// the DC's resolution. The caller deletes it.
HFONT CreateDialogFont(HDC hdc);
