// Foundation of the viewer core: geometry value types, clamping and the
// growable array.
#pragma once
#include "base/Geometry.h"
#include "base/Vec.h"
