#include "TvPdfViewer/render/RenderTiles.h"

#include <algorithm>
#include <cmath>

namespace {

// Painting walks every tile of every level up to the page's, so the grid is
// bounded: a damaged page box of a million points must not make each paint
// visit millions of tiles. Real pages stay far below it (a Letter page at the
// largest zoom needs level 6 on a small screen).
constexpr int MAX_TILE_LEVEL = 7;

}  // namespace

RectD TileRect(BaseEngine* engine, int pageNo, int rotation, float zoom, TileKey tile) {
    RectD box = engine->PageBounds(pageNo);
    if (tile.level != 0 && tile.level != 0xFFFF) {
        int n = 1 << tile.level;
        box.dx /= n;
        box.x += tile.col * box.dx;
        // Rows count from the page box's top edge, the one with the largest y.
        box.dy /= n;
        box.y += (n - tile.row - 1) * box.dy;
    }
    RectI pixels = engine->TransformRect(box, pageNo, zoom, rotation).Enclosing();
    return engine->TransformRect(pixels.Convert<double>(), pageNo, zoom, rotation, true);
}

RectI TileScreenRect(BaseEngine* engine, int pageNo, int rotation, float zoom, TileKey tile, RectI pageOnScreen) {
    RectD pageRect = TileRect(engine, pageNo, rotation, zoom, tile);
    RectI screen = engine->TransformRect(pageRect, pageNo, zoom, rotation).Enclosing();
    screen.x += pageOnScreen.x;
    screen.y += pageOnScreen.y;
    return screen;
}

bool TileVisible(const DisplayModel* dm, int pageNo, int rotation, float zoom, TileKey tile, float fuzz) {
    if (!dm || !dm->Engine())
        return false;
    const PageInfo* pageInfo = dm->PageInfoFor(pageNo);
    if (!pageInfo)
        return false;
    RectI r = TileScreenRect(dm->Engine(), pageNo, rotation, zoom, tile, pageInfo->pageOnScreen);
    r.x -= static_cast<int>(r.dx * fuzz * 0.5);
    r.dx = static_cast<int>(r.dx * (fuzz + 1));
    r.y -= static_cast<int>(r.dy * fuzz * 0.5);
    r.dy = static_cast<int>(r.dy * (fuzz + 1));
    SizeI viewport = dm->ViewportSize();
    return !r.Intersect(RectI(0, 0, viewport.dx, viewport.dy)).IsEmpty();
}

int TileLevel(const DisplayModel* dm, int pageNo, SizeI tileLimit) {
    BaseEngine* engine = dm->Engine();
    RectD page = engine->TransformRect(engine->PageBounds(pageNo), pageNo, dm->Scale(), dm->Rotation());
    float factor = std::max(static_cast<float>(page.dx) / (tileLimit.dx + 1),
                            static_cast<float>(page.dy) / (tileLimit.dy + 1));
    if (!(factor > 1.5f))
        return 0;
    // Fitted pages and pages that fit the view are allowed twice the size.
    // The single-image test interprets the page, so it is asked last.
    SizeI viewport = dm->ViewportSize();
    float zoom = dm->ZoomVirtual();
    if (zoom == ZoomFitPage || zoom == ZoomFitWidth || viewport.dx >= page.dx || viewport.dy > page.dy ||
        engine->PageIsSingleImage(pageNo))
        factor /= 2.0f;
    if (!(factor > 1.5f))
        return 0;
    double level = std::ceil(std::log(factor) / std::log(2.0));
    return level >= MAX_TILE_LEVEL ? MAX_TILE_LEVEL : static_cast<int>(level);
}
