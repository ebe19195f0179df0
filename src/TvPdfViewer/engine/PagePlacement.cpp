/*
 * Maps rectangles and points between spaces with MuPDF matrices; only PixelBox rounds to whole
 * pixels, the other functions keep fractions.
 */
#include "TvPdfViewer/engine/PagePlacement.h"

#include <cmath>

namespace {

// The 0.001 shift absorbs float noise: 9.9995 becomes 10.0005 and floors to 10, not 9. The clamp
// keeps the cast within int range.
int RoundDown(float v) { return static_cast<int>(std::floor(fz_clamp(v + 0.001f, -1e9f, 1e9f))); }
int RoundUp(float v) { return static_cast<int>(std::ceil(fz_clamp(v - 0.001f, -1e9f, 1e9f))); }

}  // namespace

fz_rect ToFzRect(RectD r) { return fz_make_rect(float(r.x), float(r.y), float(r.x + r.dx), float(r.y + r.dy)); }

fz_irect PixelBox(RectD area, fz_matrix ctm) {
    fz_rect r = fz_transform_rect(ToFzRect(area), ctm);
    return fz_make_irect(RoundDown(r.x0), RoundDown(r.y0), RoundUp(r.x1), RoundUp(r.y1));
}

PointD TransformedPoint(PointD pt, fz_matrix m) {
    return PointD(pt.x * m.a + pt.y * m.c + m.e, pt.x * m.b + pt.y * m.d + m.f);
}

RectD TransformedBounds(RectD rect, fz_matrix m) {
    double xs[2] = {rect.x, rect.x + rect.dx}, ys[2] = {rect.y, rect.y + rect.dy};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; i++) {
        // Bit 0 of i picks x and bit 1 picks y, so 0 to 3 visit the four corners.
        PointD p = TransformedPoint(PointD(xs[i & 1], ys[i >> 1]), m);
        if (i == 0 || p.x < x0)
            x0 = p.x;
        if (i == 0 || p.x > x1)
            x1 = p.x;
        if (i == 0 || p.y < y0)
            y0 = p.y;
        if (i == 0 || p.y > y1)
            y1 = p.y;
    }
    return RectD(x0, y0, x1 - x0, y1 - y0);
}
