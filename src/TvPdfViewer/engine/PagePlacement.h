// Where a page, or a part of it, lands on screen: the geometry shared by the
// engines over MuPDF.
#pragma once
#include <mupdf/fitz.h>

#include "base/BaseUtil.h"

// Above this zoom a page is drawn with GDI+ rather than into a pixmap of its
// full pixel size.
constexpr float MAX_PIXMAP_ZOOM = 40.0f;

fz_rect ToFzRect(RectD r);
// The pixels the area covers under ctm, rounded outward (a pixel barely
// touched, by less than 0.001, does not count).
fz_irect PixelBox(RectD area, fz_matrix ctm);
// The point mapped by m.
PointD TransformedPoint(PointD pt, fz_matrix m);
// The bounding box of the rectangle's four corners mapped by m (also for a
// rectangle without extent, which MuPDF's own function leaves untransformed).
RectD TransformedBounds(RectD rect, fz_matrix m);
