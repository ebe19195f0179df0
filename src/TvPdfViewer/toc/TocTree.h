// The tree of the table of contents: filling it from the outline, finding
// and selecting the entry of a page, following entries. Used by the box's
// window procedures (TocBox.cpp). UI thread only.
#pragma once
#include <windows.h>
#include <commctrl.h>

class WindowInfo;

// Starts filling the tree for the loaded document, once per document.
void LoadTocTree(WindowInfo* win);
// Box timer: inserts the next slice of entries.
void OnTocFillTimer(WindowInfo* win);
// Whether every entry of the outline is in the tree.
bool TocTreeComplete(WindowInfo* win);
// Whether the outline is being read on its thread now.
bool TocOutlineBeingRead();
// Follows an entry (none: the selected one) after the tree's current
// notification; without allowExternal only jumps within the document.
void GoToTocItem(WindowInfo* win, HTREEITEM item, bool allowExternal);
// The tree gets a left press at pt (client coordinates): remembers which
// entry was selected before it and which entry is under it, so that only a
// click on the entry already selected follows it again.
void OnTocTreePress(HWND tree, POINT pt);
// WM_NOTIFY from the tree at the box; handled is false for what the box's
// own procedure should see.
LRESULT OnTocTreeNotify(WindowInfo* win, NMHDR* hdr, bool* handled);
// The viewer goes: drops the fill and the outline without touching windows
// (entries must go before their engine).
void ForgetToc(WindowInfo* win);

constexpr UINT_PTR TOC_FILL_TIMER_ID = 1;
