/*
 * Checks requested zooms and reduces rotations to quarter turns, keeping no state.
 */
#include "TvPdfViewer/model/ZoomAndRotation.h"

#include "TvPdfViewer/model/ViewerInvariant.h"

namespace {
constexpr char SOURCE_UNIT[] = "TvPdfViewer/DisplayModel";
}

bool ValidZoomVirtual(float zoomVirtual) {
    if (zoomVirtual == ZoomFitPage || zoomVirtual == ZoomFitWidth || zoomVirtual == ZoomFitContent ||
        zoomVirtual == ZoomActualSize)
        return true;
    // ZoomInvalid lies below ZoomMin and NaN fails both comparisons, so both are refused.
    return ZoomMin <= zoomVirtual && zoomVirtual <= ZoomMax;
}

int NormalizeRotation(int rotation) {
    TV_INVARIANT(SOURCE_UNIT, (rotation % 90) == 0);
    rotation = rotation % 360;
    // % keeps the dividend's sign: -90 stays -90 here and becomes 270.
    if (rotation < 0)
        rotation += 360;
    if (rotation < 0 || rotation >= 360 || rotation % 90 != 0)
        return 0;
    return rotation;
}
