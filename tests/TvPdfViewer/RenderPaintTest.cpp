// Painting from the cache: stretched tiles of another zoom while the right
// ones render, smaller tiles after running out of memory, and failures.
#include <set>

#include "CacheFixture.h"

TEST_F(CacheTest, ATileOfTheOldZoomIsStretchedIntoPlaceUntilTheNewOneArrives) {
    Show({Page(200, 200)}, DisplayMode::Continuous, SizeI(600, 600), 100);
    ASSERT_TRUE(WaitIdle());
    PixelBuffer target(600, 600);
    ASSERT_EQ(PaintVisible(target), 0u);
    RectI page = VisiblePart(1);
    EXPECT_EQ(target.CountColour(FakePageColour(1, 1.0f), page), page.dx * page.dy);

    engine->CloseGate();
    dm->SetZoom(250);
    ASSERT_TRUE(WaitFor([this] { return engine->CallCount() == 2; }));
    page = VisiblePart(1);
    ASSERT_EQ(page.dx, 500);
    // The 200-pixel bitmap fills the 500-pixel page, stretched.
    EXPECT_EQ(PaintVisible(target), 0u);
    EXPECT_EQ(target.At(page.x + page.dx / 2, page.y + page.dy / 2), FakePageColour(1, 1.0f));
    EXPECT_EQ(target.At(page.x + page.dx - 3, page.y + page.dy - 3), FakePageColour(1, 1.0f));

    engine->OpenGate();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(PaintVisible(target), 0u);
    EXPECT_EQ(target.CountColour(FakePageColour(1, 2.5f), page), page.dx * page.dy);
    EXPECT_EQ(cache->CachedCount(), 1);
}

TEST_F(CacheTest, ACoarseLevelIsPaintedUnderTheFineTilesStillMissing) {
    // 1600 x 1600: one tile at zoom 50, four at zoom 100.
    Show({Page(1600, 1600)}, DisplayMode::Continuous, SizeI(800, 600), 50);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(TileLevel(dm.get(), 1, SizeI(1000, 800)), 0);

    engine->CloseGate();
    dm->SetZoom(100);
    ASSERT_EQ(TileLevel(dm.get(), 1, SizeI(1000, 800)), 1);
    PixelBuffer target(800, 600);
    target.Fill(RGB(0, 0, 0));
    // No tile of level 1 yet: the level 0 bitmap of zoom 50 covers the view.
    EXPECT_EQ(PaintVisible(target), 0u);
    RectI visible = VisiblePart(1);
    EXPECT_EQ(target.CountColour(FakePageColour(1, 0.5f), visible), visible.dx * visible.dy);

    engine->OpenGate();
    ASSERT_TRUE(WaitIdle());
    // Painting asks for the missing visible tiles; once they are there the
    // view is sharp and the coarse bitmap is kept as level 0.
    for (int i = 0; i < 5 && PaintVisible(target) != 0u; i++)
        ASSERT_TRUE(WaitIdle());
    PaintVisible(target);
    ASSERT_TRUE(WaitIdle());
    PaintVisible(target);
    EXPECT_EQ(target.CountColour(FakePageColour(1, 1.0f), visible), visible.dx * visible.dy);
    std::set<int> levels;
    for (const CacheEntry& e : EntriesOfPage(1))
        levels.insert(e.tile.level);
    EXPECT_EQ(levels, (std::set<int>{0, 1}));
}

TEST_F(CacheTest, RunningOutOfMemoryMakesTilesSmallerUntilTheyFit) {
    // Larger than the view, so that it is not allowed tiles of twice the size.
    Show({Page(900, 700)}, DisplayMode::Continuous, SizeI(600, 500), 100, false);
    engine->memoryLimitPixels = 250000;
    cache->RequestPage(dm.get(), 1, &callback);
    PixelBuffer target(600, 500);
    UINT delay = DelayNotQueued;
    for (int i = 0; i < 20 && delay != 0; i++) {
        delay = PaintVisible(target);
        ASSERT_TRUE(WaitIdle());
    }
    EXPECT_EQ(delay, 0u);
    EXPECT_EQ(cache->TileLimit(), SizeI(500, 800));
    RectI page = VisiblePart(1);
    EXPECT_EQ(target.CountColour(FakePageColour(1, 1.0f), page), page.dx * page.dy);
}

TEST_F(CacheTest, TilesShrinkByHalvesDownTo200PixelsThenThePageFails) {
    UseTileLimit(SizeI(1920, 1080));
    Show({Page(900, 700)}, DisplayMode::Continuous, SizeI(1000, 800), 100, false);
    // Every bitmap comes back without memory behind it.
    engine->memoryLimitPixels = 1;
    cache->RequestPage(dm.get(), 1, &callback);
    std::vector<SizeI> limits;
    UINT delay = 0;
    for (int i = 0; i < 200 && delay != DelayFailed; i++) {
        ASSERT_TRUE(WaitIdle());
        PixelBuffer target(1000, 800);
        delay = PaintVisible(target);
        if (limits.empty() || limits.back() != cache->TileLimit())
            limits.push_back(cache->TileLimit());
    }
    EXPECT_EQ(delay, DelayFailed);
    EXPECT_EQ(limits, (std::vector<SizeI>{SizeI(960, 1080), SizeI(960, 540), SizeI(480, 540), SizeI(480, 270),
                                          SizeI(240, 270), SizeI(240, 135)}));
}

TEST_F(CacheTest, APageThatRendersToNothingIsReportedAndNotRenderedAgain) {
    Show({Page(200, 200), Page(200, 200)}, DisplayMode::Continuous, SizeI(600, 600), 100, false);
    engine->failingPages.insert(1);
    cache->RequestPage(dm.get(), 1, &callback);
    ASSERT_TRUE(WaitIdle());
    PixelBuffer target(600, 600);
    EXPECT_EQ(cache->PaintPage(target.Dc(), VisiblePart(1), dm.get(), 1, dm->PageInfoFor(1), &callback),
              DelayFailed);
    cache->RequestPage(dm.get(), 1, &callback);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(engine->CallCount(), 1);
}
