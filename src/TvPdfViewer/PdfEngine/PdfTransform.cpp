// Page space to screen space and back.
#include <cmath>

#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"

// Moves the corner that will end up top left to the origin, then flips y, scales and turns, so the
// page starts at (0, 0) on screen. For a 612 by 792 box at zoom 2, unrotated, (0, 792) maps to (0,
// 0) and (612, 0) to (1224, 1584).
fz_matrix PdfPageTransform(RectD box, int pageRotation, float zoom, int rotation) {
    rotation = (rotation + pageRotation) % 360;
    // The remainder keeps its sign in C++: -90 stays -90 and becomes 270 here, which the switch
    // needs.
    if (rotation < 0)
        rotation += 360;
    double x0 = box.x, y0 = box.y, x1 = box.x + box.dx, y1 = box.y + box.dy;
    fz_point corner;
    switch (rotation) {
    case 90:
        corner = fz_make_point(float(-x0), float(-y0));
        break;
    case 180:
        corner = fz_make_point(float(-x1), float(-y0));
        break;
    case 270:
        corner = fz_make_point(float(-x1), float(-y1));
        break;
    default:
        corner = fz_make_point(float(-x0), float(-y1));
        break;
    }
    fz_matrix m = fz_translate(corner.x, corner.y);
    m = fz_concat(m, fz_scale(zoom, -zoom));
    m = fz_concat(m, fz_rotate(static_cast<float>(rotation)));
    // Written as a negated test so that NaN is caught as well as zoom 0; the identity can still be
    // inverted by DirectedTransform.
    if (!(fz_matrix_expansion(m) > 0))
        return fz_identity;
    return m;
}

fz_matrix CPdfEngine::ViewTransform(int pageNo, float zoom, int rotation) {
    RectD box = PageBounds(pageNo);
    // PageBounds gives an all zero box for a page number out of range, so coordinates then pass
    // through unchanged.
    if (box.dx == 0)
        return fz_identity;
    return PdfPageTransform(box, PageRotation(pageNo), zoom, rotation);
}

static fz_matrix DirectedTransform(CPdfEngine* engine, int pageNo, float zoom, int rotation, bool inverse) {
    fz_matrix m = engine->ViewTransform(pageNo, zoom, rotation);
    return inverse ? fz_invert_matrix(m) : m;
}

PointD CPdfEngine::TransformPoint(PointD pt, int pageNo, float zoom, int rotation, bool inverse) {
    fz_matrix m = DirectedTransform(this, pageNo, zoom, rotation, inverse);
    return PointD(pt.x * m.a + pt.y * m.c + m.e, pt.x * m.b + pt.y * m.d + m.f);
}

// The bounding box of the four transformed corners (also for rectangles
// without extent, which MuPDF's own function leaves untransformed).
RectD CPdfEngine::TransformRect(RectD rect, int pageNo, float zoom, int rotation, bool inverse) {
    fz_matrix m = DirectedTransform(this, pageNo, zoom, rotation, inverse);
    double xs[2] = {rect.x, rect.x + rect.dx}, ys[2] = {rect.y, rect.y + rect.dy};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Bit 0 of i picks the x edge and bit 1 the y edge. Corner 0 seeds the limits, so the zeros
    // above never count. The flip swaps top and bottom, hence the minimum and maximum.
    for (int i = 0; i < 4; i++) {
        double x = xs[i & 1], y = ys[i >> 1];
        double tx = x * m.a + y * m.c + m.e, ty = x * m.b + y * m.d + m.f;
        if (i == 0 || tx < x0)
            x0 = tx;
        if (i == 0 || tx > x1)
            x1 = tx;
        if (i == 0 || ty < y0)
            y0 = ty;
        if (i == 0 || ty > y1)
            y1 = ty;
    }
    return RectD(x0, y0, x1 - x0, y1 - y0);
}
