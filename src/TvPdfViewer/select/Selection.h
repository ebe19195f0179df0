// Selecting with the mouse: a drag over the canvas selects a rectangle
// (with Ctrl) or text; the selection is kept as page rectangles
// (WindowInfo::selectionOnPage), shown, copied, and zoomed around. The
// canvas's mouse handling starts, follows and ends the drag through these.
// All on the UI thread, which never waits for page text here: text not at
// hand is fetched in the background and the selection grows when it arrives.
#pragma once
#include <windows.h>

#include "TvPdfViewer/select/PageSelection.h"
#include "base/BaseUtil.h"

class DisplayModel;
class TextSelection;
class WindowInfo;

// Forgets the shown selection; with alsoText also the text selection's
// rectangles.
void ClearSelection(WindowInfo* win, bool alsoText);
// A left press at a canvas point starts a selection (keys: the mouse
// message's key flags): Ctrl alone selects a rectangle, otherwise a press on
// a page selects text. Captures the mouse and starts the 20 ms tick.
void BeginSelection(WindowInfo* win, int x, int y, WPARAM keys);
// The button went up at (x, y); aborted: it was a click, not a drag.
void EndSelection(WindowInfo* win, int x, int y, bool aborted);
// The shown selection becomes the text selection's rectangles; with extend
// the text selection first reaches to the mouse (the end of selectionRect).
void UpdateTextSelection(WindowInfo* win, bool extend);
// While dragging near an edge of the canvas the view scrolls, and the start
// of the selection moves with the document.
void AutoScrollSelection(WindowInfo* win, int x, int y);
// Every shown page: the document, or in non-continuous modes the current row.
void SelectAll(WindowInfo* win);
// The point a zoom keeps in place for a shown selection; false without one.
bool SelectionFixPoint(WindowInfo* win, PointI* fixPoint);

// Draws the selection translucently over the pages (last in the paint).
void PaintSelection(WindowInfo* win, HDC hdc);

// A canvas rectangle as one page rectangle per shown page it covers, in page
// order. New list, never none unless memory runs out.
Vec<PageSelection>* FromScreenRect(DisplayModel* dm, RectI rect);
// One page rectangle per line rectangle of the text selection.
Vec<PageSelection>* FromTextSelection(const TextSelection& textSelection);
// The rectangle in canvas pixels; empty when its page is not visible.
RectI ScreenRect(const PageSelection& sel, const DisplayModel* dm);
