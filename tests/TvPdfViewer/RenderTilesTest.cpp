// How pages are cut into tiles.
#include <algorithm>

#include "CacheFixture.h"

namespace {

struct LevelCase {
    const char* name;
    double pageDx, pageDy;
    // A percentage, or a virtual zoom such as ZoomFitWidth that depends on the window.
    float zoom;
    bool singleImage;
    int level;
};

}  // namespace

// Tile limit 1000 x 800, window 800 x 600 with 20-pixel scroll bars, scale 1
// at zoom 100.
TEST_F(CacheTest, TileLevelFollowsThePageSizeAgainstTheTileLimit) {
    // Level n cuts the page into 2^n columns and 2^n rows. At 4000 x 3200 against 1000 x 800 the
    // page needs four tiles each way, hence level 2. The damaged box would need 10000 columns, but
    // level 7 stops at 128.
    const LevelCase cases[] = {
        {"smaller than a tile", 500, 500, 100, false, 0},
        {"twice a tile high", 1600, 1600, 100, false, 1},
        {"one image is allowed twice the size", 1600, 1600, 100, true, 0},
        {"four tiles wide and high", 4000, 3200, 100, false, 2},
        {"fit width is allowed twice the size", 1000, 8000, ZoomFitWidth, false, 2},
        {"as tall at a percentage, wider than the view", 1600, 6176, 100, false, 3},
        {"shorter than the view is allowed twice the size", 3000, 500, 100, false, 0},
        {"a damaged page box stays a bounded grid", 1e7, 1e7, 100, false, 7},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show({Page(c.pageDx, c.pageDy)}, DisplayMode::Continuous, SizeI(800, 600), c.zoom, false);
        // Must be set before TileLevel is asked: this flag alone turns level 1 into level 0 for
        // the 1600 x 1600 page.
        if (c.singleImage)
            engine->singleImagePages.insert(1);
        EXPECT_EQ(TileLevel(dm.get(), 1, SizeI(1000, 800)), c.level);
    }
}

TEST_F(CacheTest, TilesOfALevelCoverThePageExactlyAtEveryRotation) {
    Show({Page(4000, 3200)}, DisplayMode::Continuous, SizeI(800, 600), 100, false);
    for (int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        // Taken from the engine because a quarter turn swaps the sides, to 3200 x 4000.
        RectI page = engine->TransformRect(engine->PageBounds(1), 1, 1.0f, rotation, false).Enclosing();
        RectI covered;
        // The union is only a bounding box and can hide a hole or an overlap; either one alone
        // would change this sum.
        long long area = 0;
        for (int row = 0; row < 4; row++) {
            for (int col = 0; col < 4; col++) {
                // The empty last rectangle puts the page's corner at the origin, so tiles compare
                // directly with the page.
                RectI tile = TileScreenRect(engine, 1, rotation, 1.0f, TileKey(2, row, col), RectI());
                covered = covered.Union(tile);
                area += static_cast<long long>(tile.dx) * tile.dy;
            }
        }
        EXPECT_EQ(covered, page);
        EXPECT_EQ(area, static_cast<long long>(page.dx) * page.dy);
    }
    // Row 0 is the top of the page as shown.
    EXPECT_EQ(TileScreenRect(engine, 1, 0, 1.0f, TileKey(1, 0, 1), RectI(10, 20, 0, 0)), RectI(2010, 20, 2000, 1600));
}

TEST_F(CacheTest, RequestPageQueuesTheTopTilesOfThePagesLevel) {
    Show({Page(1600, 1600)}, DisplayMode::Continuous, SizeI(800, 600), 100, false);
    // Level 1: the two tiles of the top row; the others come by painting.
    cache->RequestPage(dm.get(), 1, &callback);
    // Entries and render calls are read only once rendering has settled.
    ASSERT_TRUE(WaitIdle());
    std::vector<TileKey> tiles;
    for (const CacheEntry& e : EntriesOfPage(1))
        tiles.push_back(e.tile);
    // Sorted by column so that the comparison doesn't depend on the order of the cache's entries.
    std::sort(tiles.begin(), tiles.end(), [](TileKey a, TileKey b) { return a.col < b.col; });
    EXPECT_EQ(tiles, (std::vector<TileKey>{TileKey(1, 0, 0), TileKey(1, 0, 1)}));
    // In page units, whose y grows upwards: the top half.
    for (const RenderCall& call : engine->Calls()) {
        // The lower edge of the top row, 1600 / 2. x is left out because it differs between the
        // two columns.
        EXPECT_EQ(call.pageRect.y, 800);
        EXPECT_EQ(call.pageRect.dx, 800);
        EXPECT_EQ(call.pageRect.dy, 800);
    }
}
