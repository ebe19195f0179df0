// The viewer's own toolbar: a rebar holding a toolbar with print, the page
// box, previous/next page, the fit toggles, actual size, zoom out and in,
// the find box and find previous/next. A host that has commands of its own
// hides it (gViewerSettings.toolbarVisible) but keeps calling
// UpdateToolbarState; the boxes are then hidden with the rebar. UI thread
// only.
#pragma once
#include <windows.h>

class WindowInfo;

// The toolbar's control ids in the frame.
constexpr int TOOLBAR_CONTROL_ID = 1010;
constexpr int REBAR_CONTROL_ID = 1011;

// Builds rebar, toolbar, page box and find box in the frame; false when the
// toolbar or the rebar cannot be made (whatever was made is destroyed).
bool CreateToolbar(WindowInfo* win, HINSTANCE instance);
// The buttons' image list goes with the viewer.
void DestroyToolbarImages(WindowInfo* win);

// Shows every button and enables those that can act now: none without a
// document; find previous/next only while the find box holds text and no
// search runs; next and previous page only where there is such a page.
void UpdateToolbarState(WindowInfo* win);
// White boxes with a document, grey ones without.
void UpdateFindboxState(WindowInfo* win);
// Lays out the page box's label, box and total text ("/ 25", or with page
// labels "(3 / 25)"). pageCount -1 keeps the total text, 0 clears it (and
// the box).
void UpdateToolbarPageText(WindowInfo* win, int pageCount);
// Lays out the find box's label and box after the zoom buttons.
void UpdateToolbarFindText(WindowInfo* win);
// The page box shows the page's label (its number without page labels).
void ShowPageInPageBox(WindowInfo* win, int pageNo);
