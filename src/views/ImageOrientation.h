// Pictures shown the way up their camera meant: the orientation tag of a
// JPEG's EXIF data or a TIFF's directory, as GDI+ reports it.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

namespace views {

// What brings a picture tagged with `orientation` (1 to 8) upright: a turn
// clockwise, then a mirror from left to right. Nothing for 1 and for values
// outside the range. (The two are applied one after the other: GDI+'s
// combined turn-and-mirror values are not read alike by every
// implementation.)
struct UprightTurn {
    Gdiplus::RotateFlipType turn = Gdiplus::RotateNoneFlipNone;
    bool mirror = false;
};
UprightTurn UprightTurnFor(int orientation);

// Turns a decoded single-frame raster picture upright by its orientation
// property; a picture without one stays as it is.
void TurnUpright(Gdiplus::GpImage* picture);

}  // namespace views
