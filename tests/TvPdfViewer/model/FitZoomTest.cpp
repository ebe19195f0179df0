// The fit zooms for portrait, landscape and rotated pages, the fit-content
// rules, and the limits of zooming.
#include "ModelTestFixture.h"

namespace {

// A 200 x 300 page whose drawing covers (20, 50) to (180, 250): 160 x 200,
// 20 units of margin left and right.
FakePage PageWithContent(double contentHeight = 200) {
    FakePage page = Page(200, 300);
    page.content = RectD(20, 50, 160, contentHeight);
    return page;
}

struct FitCase {
    const char* name;
    FakePage page;
    int rotation;
    float zoom;
    float scale;
};

}  // namespace

TEST_F(ModelTest, FitZoomsForPortraitLandscapeAndRotatedPages) {
    // One page, SinglePage, window 500 x 400: the room is 500 - 8 = 492 by
    // 400 - 4 = 396 pixels, or 472 wide with a vertical bar.
    const FitCase cases[] = {
        // 492 / 200 = 2.46 and 396 / 300 = 1.32: the height decides.
        {"portrait fit page", Page(200, 300), 0, ZoomFitPage, 1.32f},
        // 492 / 300 = 1.64 and 396 / 200 = 1.98: the width decides.
        {"landscape fit page", Page(300, 200), 0, ZoomFitPage, 1.64f},
        {"page turned by itself, fit page", Page(200, 300, 90), 0, ZoomFitPage, 1.64f},
        {"view turned, fit page", Page(200, 300), 90, ZoomFitPage, 1.64f},
        {"landscape page turned by itself", Page(300, 200, 270), 0, ZoomFitPage, 1.32f},
        // 2.46 makes the page 738 high: vertical bar, then 472 / 200.
        {"portrait fit width", Page(200, 300), 0, ZoomFitWidth, 2.36f},
        {"landscape fit width", Page(300, 200), 0, ZoomFitWidth, 1.64f},
        {"page turned by itself, fit width", Page(200, 300, 90), 0, ZoomFitWidth, 1.64f},
        // The content 160 x 200: 492 / 160 = 3.075 and 396 / 200 = 1.98.
        {"fit content", PageWithContent(), 0, ZoomFitContent, 1.98f},
        // Turned, the content is 200 x 160: 2.46 (width) makes the page 492
        // high, so a vertical bar: 472 / 200 = 2.36 makes it 708 wide, so a
        // horizontal bar: (400 - 20 - 4) / 160 = 2.35.
        {"view turned, fit content", PageWithContent(), 90, ZoomFitContent, 2.35f},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show({c.page}, DisplayMode::SinglePage, SizeI(500, 400), c.zoom, c.rotation);
        EXPECT_FLOAT_EQ(c.scale, dm->Scale());
        EXPECT_EQ(c.zoom, dm->ZoomVirtual());
    }
}

TEST_F(ModelTest, FitPageCentresThePage) {
    Show({Page(300, 200)}, DisplayMode::SinglePage, SizeI(500, 400), ZoomFitPage);
    // Scale 1.64: 492 x 328; total 332, moved down by (400 - 332) / 2 + 2.
    EXPECT_EQ(RectI(4, 38, 492, 328), Pos(1));
}

TEST_F(ModelTest, FitContentShowsTheContentAtTheTopLeft) {
    Show({PageWithContent()}, DisplayMode::SinglePage, SizeI(500, 400), ZoomFitContent);
    // Scale 1.98: the page is 396 x 594 (vertical bar, viewport 480 x 400),
    // centred at x = 4 + (480 - 404) / 2 = 42. The content starts at
    // (20 * 1.98, (300 - 250) * 1.98) = (40, 99) in the page.
    EXPECT_EQ(RectI(42, 2, 396, 594), Pos(1));
    EXPECT_EQ(PointI(40, 99), dm->ContentOrigin(1));
    EXPECT_EQ(PointI(0, 99), dm->ScrollOffset()) << "no horizontal scrolling in a wider viewport";
}

TEST_F(ModelTest, FitContentOfTwoColumnsLeavesOutTheOuterMargins) {
    Show(std::vector<FakePage>(4, PageWithContent()), DisplayMode::ContinuousFacing, SizeI(500, 400),
         ZoomFitContent);
    // The row is 200 + 200 - 20 - 20 = 360 units wide without its outer
    // margins and 200 high. With both scroll bars (the full pages are wider
    // than the viewport): (500 - 20 - 12) / 360 = 1.3 against
    // (400 - 20 - 4) / 200 = 1.88.
    EXPECT_FLOAT_EQ(1.3f, dm->Scale());
    // Pages 260 x 390 at x 4 and 268; the row's content starts at 20 * 1.3 =
    // 26 into page 1 and 50 * 1.3 = 65 below its top.
    EXPECT_EQ(RectI(4, 2, 260, 390), Pos(1));
    EXPECT_EQ(RectI(268, 2, 260, 390), Pos(2));
    EXPECT_EQ(PointI(26, 65), dm->ScrollOffset());
}

TEST_F(ModelTest, FitContentKeepsTheScaleForPagesAlmostAsLarge) {
    // Contents 200, 195 and 180 high; the width never decides (472 / 160).
    Show({PageWithContent(200), PageWithContent(195), PageWithContent(180)}, DisplayMode::Continuous,
         SizeI(500, 400), ZoomFitContent);
    EXPECT_FLOAT_EQ(396.0f / 200.0f, dm->Scale());
    // 396 / 195 is 2.6 % more: the scale stays.
    dm->ShowPage(2);
    EXPECT_FLOAT_EQ(396.0f / 200.0f, dm->Scale());
    // 396 / 180 is 11 % more: the page gets its own.
    dm->ShowPage(3);
    EXPECT_FLOAT_EQ(396.0f / 180.0f, dm->Scale());

    // One page at a time the same; the page kept at the current scale is
    // rendered at it too.
    Show({PageWithContent(200), PageWithContent(195)}, DisplayMode::SinglePage, SizeI(500, 400), ZoomFitContent);
    dm->ShowPage(2);
    EXPECT_FLOAT_EQ(396.0f / 200.0f, dm->Scale());
    EXPECT_FLOAT_EQ(396.0f / 200.0f, dm->PageScale(2));
}

TEST_F(ModelTest, FitContentNeverZoomsBeyondEight) {
    FakePage speck = Page(200, 300);
    speck.content = RectD(100, 100, 10, 10);
    Show({speck, speck}, DisplayMode::SinglePage, SizeI(500, 400), ZoomFitContent);
    EXPECT_FLOAT_EQ(8.0f, dm->Scale());
    // Pages are rendered at the scale they are shown at.
    EXPECT_FLOAT_EQ(8.0f, dm->PageScale(1));
    EXPECT_FLOAT_EQ(8.0f, dm->PageScale(2));
}

TEST_F(ModelTest, FitContentRightToLeftMeasuresTheOuterMarginsOfTheRow) {
    // Page 1 has 40 units of margin on its left and 10 on its right, page 2
    // the other way round. Right to left, page 2 is on the left: the row's
    // outer margins are 10 and 10, so it is 400 - 20 = 380 units wide.
    FakePage wideLeft = Page(200, 300), wideRight = Page(200, 300);
    wideLeft.content = RectD(40, 50, 150, 200);
    wideRight.content = RectD(10, 50, 150, 200);
    Show({wideLeft, wideRight, wideLeft, wideRight}, DisplayMode::ContinuousFacing, SizeI(500, 400),
         ZoomFitContent, 0, LayoutRightToLeft);
    // With both scroll bars: (500 - 20 - 12) / 380.
    EXPECT_FLOAT_EQ(468.0f / 380.0f, dm->Scale());
    // Pages 246 wide on a canvas 504 wide: page 2 at x 4, page 1 at 254.
    EXPECT_EQ(4, Pos(2).x);
    EXPECT_EQ(254, Pos(1).x);
    // Page 2's content starts 10 * 1.2316 = 12 pixels into it, the row's
    // 50 * 1.2316 = 62 below its top.
    EXPECT_EQ(PointI(12, 62), dm->ScrollOffset());
}

TEST_F(ModelTest, ContentBoxesAreMeasuredOnlyWhenNeeded) {
    Show(std::vector<FakePage>(50, PageWithContent()), DisplayMode::Continuous, SizeI(500, 400), ZoomFitPage);
    dm->SetZoom(ZoomFitWidth);
    dm->SetZoom(150);
    EXPECT_EQ(0, engine->contentBoundsCalls);
    dm->SetZoom(ZoomFitContent);
    int measured = engine->contentBoundsCalls;
    EXPECT_GT(measured, 0);
    EXPECT_LE(measured, 3);
    dm->SetZoom(ZoomFitPage);
    dm->SetZoom(ZoomFitContent);
    EXPECT_EQ(measured, engine->contentBoundsCalls) << "kept once measured";
}

TEST_F(ModelTest, ZoomStaysWithinItsLimits) {
    Show({Page(200, 300)}, DisplayMode::Continuous, SizeI(500, 400), 6000);
    dm->ScaleZoom(1.2f);
    EXPECT_EQ(ZoomMax, dm->ZoomVirtual());
    dm->SetZoom(ZoomMin);
    dm->ScaleZoom(0.8333333f);
    EXPECT_EQ(ZoomMin, dm->ZoomVirtual());
    for (float invalid : {7.9f, 6400.2f, 0.0f, -4.0f, ZoomInvalid}) {
        dm->SetZoom(invalid);
        EXPECT_EQ(ZoomMin, dm->ZoomVirtual()) << invalid;
    }
}

TEST_F(ModelTest, ScaleZoomWorksInPercentWhateverTheScreen) {
    callback.dpi = 96;
    Show({Page(200, 300)}, DisplayMode::Continuous, SizeI(500, 400), 100);
    dm->ScaleZoom(1.2f);
    EXPECT_FLOAT_EQ(120.0f, dm->ZoomVirtual());
    EXPECT_FLOAT_EQ(1.2f * 96 / 72, dm->Scale());
    // From a fit zoom, the effective percentage is scaled.
    dm->SetZoom(ZoomFitPage);
    float fitPercent = dm->Scale() * 100 / dm->DpiRatio();
    dm->ScaleZoom(0.8333333f);
    EXPECT_FLOAT_EQ(fitPercent * 0.8333333f, dm->ZoomVirtual());
}

TEST_F(ModelTest, PageScalePredictsTheScaleOfRowsNotShown) {
    // Single page at fit page: every page has its own scale.
    Show({Page(200, 300), Page(300, 200), Page(200, 300)}, DisplayMode::SinglePage, SizeI(500, 400),
         ZoomFitPage);
    EXPECT_FLOAT_EQ(1.32f, dm->PageScale(1));
    EXPECT_FLOAT_EQ(1.64f, dm->PageScale(2));
    dm->ShowPage(2);
    EXPECT_FLOAT_EQ(1.64f, dm->Scale());
    EXPECT_FLOAT_EQ(1.32f, dm->PageScale(3));
    // Facing: the smaller scale of the row's two pages, 488 / 400 for page 3
    // and 488 / 600 for page 4.
    Show({Page(200, 300), Page(300, 200), Page(200, 300), Page(300, 200)}, DisplayMode::Facing, SizeI(500, 400),
         ZoomFitWidth);
    EXPECT_FLOAT_EQ(488.0f / 600.0f, dm->PageScale(3));
    EXPECT_FLOAT_EQ(dm->PageScale(3), dm->PageScale(4));
}
