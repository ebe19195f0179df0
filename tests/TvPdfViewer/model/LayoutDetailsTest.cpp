// Layout rules beyond the tables: single-page rows in two columns, right to
// left, the automatic mode, screen resolution, scroll bars, tiny viewports,
// page boxes the engine cannot give, visibility and rendering requests.
#include "ModelTestFixture.h"

TEST_F(ModelTest, OnePageDocumentInTwoColumns) {
    // 200 x 300 at 100 % in 700 x 500: both columns 200 wide, canvas
    // 4 + 200 + 4 + 200 + 4 = 412, offX 144, left column at 148.
    struct Case {
        DisplayMode mode;
        int layoutHint;
        int x;
    } cases[] = {
        {DisplayMode::Facing, 0, 148},                    // centred in the left column
        {DisplayMode::Facing, LayoutRightToLeft, 352},    // mirrored: 700 - 200 - 148
        {DisplayMode::BookView, 0, 250},                  // across both: (4 - 200 + 400) / 2 + 148
        {DisplayMode::ContinuousBookView, 0, 352},        // the right-hand column: 148 + 200 + 4
        {DisplayMode::ContinuousFacing, 0, 148},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Show(UniformPages(1), c.mode, SizeI(700, 500), 100, 0, c.layoutHint);
        // Total height 304, moved down by (500 - 304) / 2 + 2 = 100.
        EXPECT_EQ(RectI(c.x, 102, 200, 300), Pos(1));
        EXPECT_EQ(SizeI(700, 500), dm->DocumentSize());
    }
}

TEST_F(ModelTest, RightToLeftMirrorsEveryRow) {
    Show(MixedPages(), DisplayMode::Automatic, SizeI(700, 500), 100, 0, LayoutFacing | LayoutRightToLeft);
    EXPECT_EQ(DisplayMode::ContinuousFacing, dm->GetDisplayMode());
    EXPECT_TRUE(dm->RightToLeft());
    // The left-to-right layout (canvas 680) mirrored: x' = 680 - dx - x.
    EXPECT_EQ(RectI(680 - 200 - 88, 2, 200, 300), Pos(1));
    EXPECT_EQ(RectI(680 - 300 - 342, 2, 300, 200), Pos(2));
    EXPECT_EQ(RectI(680 - 300 - 38, 306, 300, 200), Pos(3));
    EXPECT_EQ(RectI(680 - 100 - 442, 306, 100, 160), Pos(4));
    EXPECT_EQ(RectI(680 - 200 - 88, 510, 200, 300), Pos(5));
}

TEST_F(ModelTest, AutomaticModeFollowsTheLayoutHint) {
    struct Case {
        DisplayMode mode;
        int hint;
        DisplayMode shown;
        bool rightToLeft;
    } cases[] = {
        {DisplayMode::Automatic, 0, DisplayMode::Continuous, false},
        {DisplayMode::Automatic, LayoutFacing, DisplayMode::ContinuousFacing, false},
        {DisplayMode::Automatic, LayoutBook, DisplayMode::ContinuousBookView, false},
        {DisplayMode::Automatic, LayoutRightToLeft, DisplayMode::Continuous, true},
        {DisplayMode::Automatic, LayoutBook | LayoutRightToLeft, DisplayMode::ContinuousBookView, true},
        // A mode asked for wins over the hint; its direction still counts.
        {DisplayMode::Facing, LayoutBook | LayoutRightToLeft, DisplayMode::Facing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        Show(UniformPages(3), c.mode, SizeI(700, 500), 100, 0, c.hint);
        EXPECT_EQ(c.shown, dm->GetDisplayMode());
        EXPECT_EQ(c.rightToLeft, dm->RightToLeft());
    }
}

TEST_F(ModelTest, ActualSizeFollowsTheScreenResolution) {
    callback.dpi = 96;
    Show({Page(612, 792)}, DisplayMode::SinglePage, SizeI(1000, 800), ZoomActualSize);
    EXPECT_FLOAT_EQ(96.0f / 72.0f, dm->DpiRatio());
    EXPECT_FLOAT_EQ(96.0f / 72.0f, dm->Scale());
    // 612 * 4 / 3 = 816 and 792 * 4 / 3 = 1056 after truncate(v + 0.499).
    EXPECT_EQ(816, Pos(1).dx);
    EXPECT_EQ(1056, Pos(1).dy);
}

TEST_F(ModelTest, ScrollBarsAreTakenAsThePagesNeedThem) {
    // 300 x 600 in a 310 x 500 window: too high, so a vertical bar (viewport
    // 290 wide); then the canvas 308 is too wide, so a horizontal bar too.
    Show({Page(300, 600)}, DisplayMode::Continuous, SizeI(310, 500), 100);
    EXPECT_EQ(SizeI(290, 480), dm->ViewportSize());
    EXPECT_EQ(SizeI(308, 604), dm->DocumentSize());
    EXPECT_EQ(RectI(4, 2, 300, 600), Pos(1));

    // Exactly as wide and as high as the window: no bar at all.
    Show({Page(300, 596)}, DisplayMode::Continuous, SizeI(308, 600), 100);
    EXPECT_EQ(SizeI(308, 600), dm->ViewportSize());
    EXPECT_EQ(SizeI(308, 600), dm->DocumentSize());
}

TEST_F(ModelTest, AViewportTooSmallForAnyPageLaysOutEmptyPages) {
    Show(UniformPages(3), DisplayMode::Continuous, SizeI(5, 3), ZoomFitPage);
    EXPECT_EQ(0.0f, dm->Scale());
    EXPECT_EQ(0, Pos(2).dx);
    EXPECT_EQ(0, Pos(2).dy);
    EXPECT_EQ(-1, dm->PageAtPoint(PointI(2, 2)));
    EXPECT_EQ(dm->StartPage(), dm->NearestPage(PointI(2, 2)));
    EXPECT_EQ(std::vector<int>(), VisiblePages());
    EXPECT_EQ(1, dm->CurrentPage());
    // And it recovers when the window grows.
    dm->SetWindowSize(SizeI(700, 500));
    EXPECT_GT(dm->Scale(), 0.0f);
    EXPECT_EQ(std::vector<int>({1}), VisiblePages());
}

TEST_F(ModelTest, APageWithoutABoxGetsTheDefaultPaper) {
    FakePage boxless = Page(0, 0);
    Show({Page(200, 300), boxless}, DisplayMode::Continuous, SizeI(700, 500), 100);
    RectD box = dm->PageInfoFor(2)->mediaBox;
    bool a4 = std::abs(box.dx - 8.26771653543307 * 72) < 1e-6 && std::abs(box.dy - 11.69291338582677 * 72) < 1e-6;
    bool letter = box.dx == 8.5 * 72 && box.dy == 11 * 72;
    EXPECT_TRUE(a4 || letter) << box.dx << " x " << box.dy;
    EXPECT_GT(Pos(2).dx, 500) << "laid out like any other page";
}

TEST_F(ModelTest, VisibleRatiosAndScreenRectangles) {
    // The Continuous_100_0 layout: pages 1 to 3 at y 2, 306, 510.
    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), 100);
    dm->SetScrollY(100);
    EXPECT_FLOAT_EQ(202.0f / 300.0f, dm->PageInfoFor(1)->visibleRatio);  // 100..302
    EXPECT_FLOAT_EQ(1.0f, dm->PageInfoFor(2)->visibleRatio);
    EXPECT_FLOAT_EQ(90.0f / 200.0f, dm->PageInfoFor(3)->visibleRatio);  // 510..600
    EXPECT_EQ(0.0f, dm->PageInfoFor(4)->visibleRatio);
    EXPECT_EQ(RectI(190, 206, 300, 200), dm->PageInfoFor(2)->pageOnScreen);
    EXPECT_EQ(RectI(240, -98, 200, 300), dm->PageInfoFor(1)->pageOnScreen);
    EXPECT_EQ(2, dm->CurrentPage()) << "the most visible page";
    EXPECT_EQ(1, dm->FirstVisiblePage());
}

TEST_F(ModelTest, RequestsVisiblePagesThenTheirNeighbours) {
    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), 100);
    callback.Clear();
    dm->SetScrollY(100);  // pages 1 to 3 visible
    EXPECT_EQ(std::vector<int>({1, 2, 3, 4}), callback.renderRequests);
    callback.Clear();
    dm->SetScrollY(400);  // pages 2 to 5
    EXPECT_EQ(std::vector<int>({2, 3, 4, 5, 1}), callback.renderRequests);
}

TEST_F(ModelTest, PagesNearTheViewAreThoseOfTheNeighbouringRows) {
    Show(UniformPages(10), DisplayMode::Continuous, SizeI(700, 500), 100);
    // Pages 1 and 2 are visible.
    EXPECT_TRUE(dm->PageVisibleNearby(1));
    EXPECT_TRUE(dm->PageVisibleNearby(3));
    EXPECT_FALSE(dm->PageVisibleNearby(4));

    Show(UniformPages(10), DisplayMode::ContinuousBookView, SizeI(700, 500), 100);
    // Rows {1}, {2, 3}, {4, 5}, {6, 7}: pages 1 to 3 are visible.
    EXPECT_TRUE(dm->PageVisibleNearby(5));
    EXPECT_FALSE(dm->PageVisibleNearby(6));
}

TEST_F(ModelTest, NonContinuousModesShowOneRow) {
    Show(UniformPages(5), DisplayMode::BookView, SizeI(700, 500), 100);
    EXPECT_TRUE(dm->PageShown(1));
    EXPECT_FALSE(dm->PageShown(2));
    dm->SetStartPage(2);
    EXPECT_FALSE(dm->PageShown(1));
    EXPECT_TRUE(dm->PageShown(2));
    EXPECT_TRUE(dm->PageShown(3));
    EXPECT_FALSE(dm->PageShown(4));
    EXPECT_EQ(2, dm->CurrentPage());
}
