// Zoom values the user can ask for, and the normalisation of rotations.
#pragma once

// A virtual zoom is a percentage or one of the fit values below.
constexpr float ZoomFitPage = -1.0f;     // a whole row fits the viewport
constexpr float ZoomFitWidth = -2.0f;    // a row fits the viewport's width
constexpr float ZoomFitContent = -3.0f;  // as fit page, measured on what the pages draw
constexpr float ZoomActualSize = 100.0f;
constexpr float ZoomMin = 8.0f;
// Slightly above 6400 so that repeated zooming in reaches 6400 percent.
constexpr float ZoomMax = 6400.1f;
// No zoom yet; the render cache also uses it for "any zoom".
constexpr float ZoomInvalid = -99.0f;

// The three fit values, ZoomActualSize and every percentage from ZoomMin to
// ZoomMax.
bool ValidZoomVirtual(float zoomVirtual);

// 0, 90, 180 or 270 for any multiple of 90 (-90 gives 270, 450 gives 90).
// Anything else is a programming error and gives 0.
int NormalizeRotation(int rotation);
