// The table of contents at the left of the viewer's frame: a box with a
// title line, a close button and a tree of the document's outline, and the
// splitter between the box and the canvas. UI thread only.
//
// The tree is filled in slices after the document's first page has been
// painted, so that a long outline never delays the first view; the outline
// itself is read on a thread of its own, so that the viewer keeps reacting
// meanwhile. The entry of the current page is selected once the tree is full.
#pragma once
#include <windows.h>

class BaseEngine;
class WindowInfo;

// Control ids inside the box.
constexpr int TOC_TITLE_ID = 1071;
constexpr int TOC_CLOSE_ID = 1072;
constexpr int TOC_TREE_ID = 1073;
// Width of the splitter in pixels, and the narrowest box a drag leaves.
constexpr int SPLITTER_DX = 5;
constexpr int TOC_MIN_DX = 150;

// Creates the splitter, the box, its three controls and their subclassing
// (after the canvas); false when a window cannot be made.
bool CreateTocBox(WindowInfo* win, HINSTANCE instance);
// Shows the box and the splitter (when show is true and the document has an
// outline) or hides them, and lays out the canvas beside them.
void ShowToc(WindowInfo* win, bool show);
// Before a document is first laid out: when the engine has an outline, gives
// the canvas its width beside the box (shown later by ShowToc), so that the
// pages are laid out once, for that width.
void MakeRoomForToc(WindowInfo* win, BaseEngine* engine);
// Command 417 and the close button.
void ToggleToc(WindowInfo* win);
// Empties the tree and frees the outline (next load and close).
void ClearTocBox(WindowInfo* win);
// Selects the entry of a page unless the user is in the tree.
void UpdateTocSelection(WindowInfo* win, int pageNo);
// Places box, splitter and canvas in the frame's client area below y, the
// box `boxDx` wide (clamped to the limits); without showBox only the canvas.
void LayoutTocAndCanvas(WindowInfo* win, int boxDx, int y, bool showBox = true);
// Places the box's title, close button and tree (the box's WM_SIZE).
void LayoutTocBox(WindowInfo* win);
// Top of the area below the toolbar (0 when it is hidden).
int TocAreaTop(WindowInfo* win);
