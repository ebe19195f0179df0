// Foundation of the viewer core: geometry value types, clamping and the
// growable array.
#pragma once
#include "TvPdfViewer/utils/Geometry.h"
#include "TvPdfViewer/utils/Vec.h"
