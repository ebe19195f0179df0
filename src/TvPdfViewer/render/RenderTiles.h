// How the render cache cuts pages into tiles: the tile keys, each tile's
// rectangle in page units and on screen, and the grid a page is cut into.
#pragma once
#include <windows.h>

#include "TvPdfViewer/model/DisplayModel.h"
#include "TvPdfViewer/engine/BaseEngine.h"
#include "base/BaseUtil.h"

// One tile of a page cut into 2^level x 2^level equal parts; level 0 is the
// whole page. Row 0 is the top row, column 0 the left column.
struct TileKey {
    USHORT level = 0;
    USHORT row = 0;
    USHORT col = 0;

    TileKey() = default;
    TileKey(int level, int row, int col)
        : level(static_cast<USHORT>(level)), row(static_cast<USHORT>(row)), col(static_cast<USHORT>(col)) {}

    bool operator==(const TileKey& o) const { return level == o.level && row == o.row && col == o.col; }
    bool operator!=(const TileKey& o) const { return !(*this == o); }
};

// A row value that matches no tile: RenderCache::Evict reads a key with this
// row as "every level but 0 and this one".
constexpr USHORT ANY_TILE_ROW = 0xFFFF;

// The tile's part of the page box, in page units, widened so that it covers
// whole device pixels at zoom and rotation.
RectD TileRect(BaseEngine* engine, int pageNo, int rotation, float zoom, TileKey tile);
// The pixels the tile covers on screen when the page's rectangle on screen is
// pageOnScreen.
RectI TileScreenRect(BaseEngine* engine, int pageNo, int rotation, float zoom, TileKey tile, RectI pageOnScreen);
// Whether the tile, grown around its centre by fuzz times its size, reaches
// into the model's viewport. False without a model, engine or page.
bool TileVisible(const DisplayModel* dm, int pageNo, int rotation, float zoom, TileKey tile, float fuzz);
// The level at which page pageNo is cut at the model's zoom and rotation so
// that no tile is much larger than tileLimit (pixels).
int TileLevel(const DisplayModel* dm, int pageNo, SizeI tileLimit);
