// Painting pages from the cache: coarse levels first, finer tiles over them,
// a tile of another zoom stretched into place while the right one renders.
#include <algorithm>

#include "TvPdfViewer/render/RenderCache.h"
#include "TvPdfViewer/model/ViewerInvariant.h"

namespace {

constexpr char SOURCE_UNIT[] = "TvPdfViewer/RenderCache";

// Copies the bitmap of a tile whose screen rectangle is t into the part b of
// t; a bitmap of another zoom is stretched to t's size.
void BlitTile(HDC hdc, RectI b, RectI t, const PageBitmap* bitmap) {
    HDC bitmapDC = CreateCompatibleDC(hdc);
    if (!bitmapDC)
        return;
    HGDIOBJ old = SelectObject(bitmapDC, bitmap->bitmap);
    // Where b starts inside the tile (the part above or left of the
    // viewport is skipped).
    int srcX = b.x - t.x, srcY = b.y - t.y;
    float f = std::min(static_cast<float>(bitmap->size.dx) / t.dx, static_cast<float>(bitmap->size.dy) / t.dy);
    if (f == 1.0f) {
        BitBlt(hdc, b.x, b.y, b.dx, b.dy, bitmapDC, srcX, srcY, SRCCOPY);
    } else {
        int oldMode = SetStretchBltMode(hdc, HALFTONE);
        POINT oldOrigin;
        SetBrushOrgEx(hdc, 0, 0, &oldOrigin);
        StretchBlt(hdc, b.x, b.y, b.dx, b.dy, bitmapDC, static_cast<int>(srcX * f), static_cast<int>(srcY * f),
                   static_cast<int>(b.dx * f), static_cast<int>(b.dy * f), SRCCOPY);
        SetBrushOrgEx(hdc, oldOrigin.x, oldOrigin.y, nullptr);
        SetStretchBltMode(hdc, oldMode);
    }
    SelectObject(bitmapDC, old);
    DeleteDC(bitmapDC);
}

}  // namespace

UINT RenderCache::PaintPage(HDC hdc, RectI bounds, DisplayModel* dm, int pageNo, const PageInfo* pageInfo,
                            DisplayModelCallback* notify) {
    if (!TV_INVARIANT(SOURCE_UNIT, pageInfo && pageInfo->shown && 0.0 != pageInfo->visibleRatio))
        return 0;
    int target = TileLevel(dm, pageNo, TileLimit());
    UINT result = DelayNotQueued;
    UINT targetDelay = DelayNotQueued;
    bool replaced = false;
    for (int level = 0; level <= target; level++) {
        replaced = false;
        targetDelay =
            PaintLevel(hdc, bounds, dm, pageNo, pageInfo->pageOnScreen, level, level == target, &replaced, notify);
        result = std::min(result, targetDelay);
    }
    // The page is complete at its level: only level 0 is kept besides it.
    if (targetDelay == 0 && !replaced) {
        TileKey otherLevels(target, ANY_TILE_ROW, 0);
        Evict(dm, pageNo, &otherLevels);
    }
    return result;
}

UINT RenderCache::PaintLevel(HDC hdc, RectI bounds, DisplayModel* dm, int pageNo, RectI pageOnScreen, int level,
                             bool renderMissing, bool* replaced, DisplayModelCallback* notify) {
    int n = 1 << level;
    UINT smallest = DelayNotQueued;
    for (int row = 0; row < n; row++) {
        for (int col = 0; col < n; col++) {
            TileKey tile(level, row, col);
            RectI t = TileScreenRect(dm->Engine(), pageNo, dm->Rotation(), dm->Scale(), tile, pageOnScreen)
                          .Intersect(pageOnScreen);
            RectI b = bounds.Intersect(t);
            if (b.IsEmpty())
                continue;
            UINT d = PaintTile(hdc, b, dm, pageNo, tile, t, renderMissing, replaced, notify);
            smallest = std::min(smallest, d);
        }
    }
    return smallest;
}

UINT RenderCache::PaintTile(HDC hdc, RectI b, DisplayModel* dm, int pageNo, TileKey tile, RectI t,
                            bool renderMissing, bool* replaced, DisplayModelCallback* notify) {
    CacheEntry* entry = Lookup(dm, pageNo, dm->Rotation(), dm->Scale(), &tile);
    UINT delay = 0;
    if (!entry) {
        *replaced = true;
        entry = Lookup(dm, pageNo, dm->Rotation(), ZoomInvalid, &tile);
        delay = RenderDelay(dm, pageNo, tile);
        if (renderMissing && delay == DelayNotQueued && RequestCount() != MAX_PAGE_REQUESTS)
            QueueTile(dm, pageNo, tile, true, notify);
    }

    if (!entry || !entry->bitmap || !entry->bitmap->bitmap) {
        if (entry && (!entry->bitmap || !ShrinkTiles())) {
            // Rendering gave nothing, or ran out of memory even with the
            // smallest tiles.
            delay = DelayFailed;
        } else if (delay == 0) {
            // Tiles were made smaller: the page comes again in new tiles.
            delay = 1;
        }
        if (entry)
            Release(entry);
        return delay;
    }

    BlitTile(hdc, b, t, entry->bitmap);
    Release(entry);
    return 0;
}
