// What the cache keeps: at most 64 bitmaps, off-screen ones dropped first,
// and no more than that however far the view is scrolled.
#include "CacheFixture.h"

namespace {

bool Cached(const std::vector<CacheEntry>& entries, int pageNo) {
    for (const CacheEntry& e : entries) {
        if (e.pageNo == pageNo)
            return true;
    }
    return false;
}

}  // namespace

TEST_F(CacheTest, TheSixtyFifthBitmapDropsTheOldestOffScreenOneBeforeAnyVisible) {
    // 200 pages of 8 x 8 pixels, two per row: about 150 of them are visible.
    Show(std::vector<FakePage>(200, Page(8, 8)), DisplayMode::ContinuousFacing, SizeI(400, 900), 100, false);
    auto renderAndWait = [this](int pageNo) {
        cache->RequestPage(dm.get(), pageNo, &callback);
        return WaitIdle();
    };
    // Page 100 first (the oldest entry), then 63 more.
    ASSERT_TRUE(renderAndWait(100));
    for (int n = 1; n <= 63; n++)
        ASSERT_TRUE(renderAndWait(n));
    ASSERT_EQ(cache->CachedCount(), MAX_BITMAPS_CACHED);

    // Scroll so that the first rows leave the view; page 100 stays.
    dm->SetScrollY(250);
    ASSERT_FALSE(dm->PageVisibleNearby(1));
    ASSERT_TRUE(dm->PageVisible(100));
    ASSERT_TRUE(renderAndWait(120));

    std::vector<CacheEntry> entries = cache->CachedEntries();
    EXPECT_LE(entries.size(), static_cast<size_t>(MAX_BITMAPS_CACHED));
    EXPECT_TRUE(Cached(entries, 100));
    EXPECT_TRUE(Cached(entries, 120));
    EXPECT_FALSE(Cached(entries, 1));
    EXPECT_EQ(engine->LiveBitmaps(), static_cast<int>(entries.size()));
}

TEST_F(CacheTest, ScrollingAThousandPagesEndToEndKeepsTheCacheBounded) {
    Show(std::vector<FakePage>(1000, Page(100, 130)), DisplayMode::Continuous, SizeI(400, 600), 100);
    PixelBuffer target(400, 600);
    int largestCache = 0, largestLive = 0;
    SizeI viewport = dm->ViewportSize();
    int bottom = dm->DocumentSize().dy - viewport.dy;
    for (int y = 0; y <= bottom; y += 250) {
        dm->SetScrollY(y);
        // Paint without waiting: the render thread works meanwhile.
        PaintVisible(target);
        largestCache = std::max(largestCache, cache->CachedCount());
        largestLive = std::max(largestLive, engine->LiveBitmaps());
    }
    ASSERT_TRUE(WaitIdle());
    EXPECT_LE(largestCache, MAX_BITMAPS_CACHED);
    // The cache's bitmaps, plus the one just rendered and not stored yet.
    EXPECT_LE(largestLive, MAX_BITMAPS_CACHED + 1);

    // At the end the last pages are shown from the cache.
    dm->SetScrollY(bottom);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(PaintVisible(target), 0u);
    EXPECT_EQ(target.At(viewport.dx / 2, viewport.dy - 10), FakePageColour(1000, 1.0f));
    EXPECT_LE(engine->LiveBitmaps(), MAX_BITMAPS_CACHED);
}

TEST_F(CacheTest, EvictingFromTheUIThreadWhileARenderRunsDropsOnlyWhatWasAskedFor) {
    Show(std::vector<FakePage>(3, Page(50, 50)), DisplayMode::Continuous, SizeI(400, 400), 100, false);
    cache->RequestPage(dm.get(), 1, &callback);
    ASSERT_TRUE(WaitIdle());
    cache->RequestPage(dm.get(), 2, &callback);
    ASSERT_TRUE(WaitIdle());

    engine->CloseGate();
    cache->RequestPage(dm.get(), 3, &callback);
    ASSERT_TRUE(WaitFor([this] { return engine->CallCount() == 3; }));
    EXPECT_TRUE(cache->Evict(dm.get(), 1));
    EXPECT_FALSE(cache->Evict(dm.get(), 1));
    TileKey otherTile(1, 0, 0);
    EXPECT_FALSE(cache->Evict(dm.get(), 2, &otherTile));
    engine->OpenGate();
    ASSERT_TRUE(WaitIdle());

    std::vector<CacheEntry> entries = cache->CachedEntries();
    EXPECT_FALSE(Cached(entries, 1));
    EXPECT_TRUE(Cached(entries, 2));
    EXPECT_TRUE(Cached(entries, 3));
    EXPECT_EQ(engine->LiveBitmaps(), 2);
}
