/*
 * Reads a loaded picture's orientation property, maps it to a turn and a mirror, and has GDI+
 * apply them to the picture in place.
 */
#include "views/ImageOrientation.h"

#include <vector>

namespace views {

namespace flat = Gdiplus::DllExports;

UprightTurn UprightTurnFor(int orientation) {
    switch (orientation) {
    case 2:
        return {Gdiplus::RotateNoneFlipNone, true};
    case 3:
        return {Gdiplus::Rotate180FlipNone, false};
    case 4:
        return {Gdiplus::Rotate180FlipNone, true};  // mirrored top to bottom
    case 5:
        // The turn takes the top-left corner to the top right and the mirror brings it back, so
        // rows have become columns.
        return {Gdiplus::Rotate90FlipNone, true};  // mirrored along the diagonal
    case 6:
        return {Gdiplus::Rotate90FlipNone, false};
    case 7:
        return {Gdiplus::Rotate270FlipNone, true};  // mirrored along the other diagonal
    case 8:
        return {Gdiplus::Rotate270FlipNone, false};
    default:
        return {};
    }
}

namespace {

// The orientation property's value; 0 when there is none.
int OrientationOf(Gdiplus::GpImage* picture) {
    UINT size = 0;
    if (flat::GdipGetPropertyItemSize(picture, PropertyTagOrientation, &size) != Gdiplus::Ok ||
        size < sizeof(Gdiplus::PropertyItem) + sizeof(USHORT))
        return 0;
    std::vector<BYTE> storage(size);
    // GDI+ writes the item and its value into this one block, and item->value points into it, so
    // the value is read while storage lives.
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(storage.data());
    if (flat::GdipGetPropertyItem(picture, PropertyTagOrientation, size, item) != Gdiplus::Ok ||
        item->type != PropertyTagTypeShort || item->length < sizeof(USHORT) || !item->value)
        return 0;
    return *static_cast<const USHORT*>(item->value);
}

}  // namespace

void TurnUpright(Gdiplus::GpImage* picture) {
    UprightTurn upright = UprightTurnFor(OrientationOf(picture));
    // The turn must come first: mirroring before a 90 degree turn would turn case 5 into case 7.
    if (upright.turn != Gdiplus::RotateNoneFlipNone)
        flat::GdipImageRotateFlip(picture, upright.turn);
    if (upright.mirror)
        flat::GdipImageRotateFlip(picture, Gdiplus::RotateNoneFlipX);
}

}  // namespace views
