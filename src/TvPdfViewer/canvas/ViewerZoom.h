// The viewer's zoom commands: zooming around what the user looks at, and the
// two fit toggles.
#pragma once

class WindowInfo;

// Zooms to `zoom` (a zoom value; with relative, a factor of the current
// zoom) keeping a point of the shown selection in place, without one the
// top-left corner of the first visible page.
void ZoomAroundSelection(WindowInfo* win, float zoom, bool relative);
// Fit width in continuous mode (ZoomFitWidth, continuous) or fit page in
// single-page mode (ZoomFitPage, not continuous); the same command again
// returns to the zoom and mode from before.
void FitToggle(WindowInfo* win, float zoom, bool continuous);
// Pressed states of the zoom buttons; forgets the zoom and mode a fit toggle
// would return to.
void UpdateZoomButtons(WindowInfo* win);
// Pressed states of the zoom buttons only (every zoom change shows them).
void ShowZoomButtonStates(WindowInfo* win);
