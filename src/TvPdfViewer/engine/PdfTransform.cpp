// Page space to screen space.
#include <cmath>

#include "TvPdfViewer/engine/PdfEngineImpl.h"

fz_matrix PdfPageTransform(RectD box, int pageRotation, float zoom, int rotation) {
    rotation = (rotation + pageRotation) % 360;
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
    if (!(fz_matrix_expansion(m) > 0))
        return fz_identity;
    return m;
}

fz_matrix CPdfEngine::ViewTransform(int pageNo, float zoom, int rotation) {
    RectD box = PageBounds(pageNo);
    if (box.dx == 0)
        return fz_identity;
    return PdfPageTransform(box, PageRotation(pageNo), zoom, rotation);
}
