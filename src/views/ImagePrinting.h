// Placement of a picture on a printed page.
#pragma once
#include <windows.h>

namespace views {

// The size of a `pictureWidth` x `pictureHeight` picture fitted into an area
// of `areaWidth` x `areaHeight` in its own proportions: small pictures are
// enlarged, large ones reduced. Empty when either size is empty.
SIZE FitPictureInto(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

}  // namespace views
