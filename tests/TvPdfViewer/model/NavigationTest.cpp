// Moving the view: pages and rows, scrolling, modes, presentation, rotation,
// zoom around a point.
#include "ModelTestFixture.h"

TEST_F(ModelTest, PagesForwardAndBackByRows) {
    struct Case {
        DisplayMode mode;
        std::vector<int> forward;  // start pages after each PageForward from page 1
        std::vector<int> back;     // and after each PageBack from there
    } cases[] = {
        // The cover alone, then 2 and 3, then 4 and 5.
        {DisplayMode::BookView, {2, 4}, {2, 1}},
        {DisplayMode::Facing, {3, 5}, {3, 1}},
        {DisplayMode::SinglePage, {2, 3, 4, 5}, {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Show(UniformPages(5), c.mode, SizeI(700, 500), 100);
        for (int expected : c.forward) {
            EXPECT_TRUE(dm->PageForward());
            EXPECT_EQ(expected, dm->StartPage());
        }
        EXPECT_FALSE(dm->PageForward()) << "no row after the last";
        EXPECT_EQ(c.forward.back(), dm->StartPage());
        for (int expected : c.back) {
            EXPECT_TRUE(dm->PageBack());
            EXPECT_EQ(expected, dm->StartPage());
        }
        EXPECT_FALSE(dm->PageBack()) << "no row before the first";
        EXPECT_EQ(1, dm->StartPage());
    }
}

TEST_F(ModelTest, PagesByRowsInContinuousBookView) {
    // Rows 300 high, 4 apart, in a viewport 310 high: a row fills the view.
    Show(UniformPages(5), DisplayMode::ContinuousBookView, SizeI(700, 310), 100);
    EXPECT_EQ(1, dm->CurrentPage());
    EXPECT_TRUE(dm->PageForward());
    EXPECT_EQ(304, dm->ScrollOffset().y);  // row {2, 3} at y 306
    EXPECT_EQ(2, dm->CurrentPage());
    EXPECT_TRUE(dm->PageForward());
    EXPECT_EQ(4, dm->CurrentPage());
    EXPECT_FALSE(dm->PageForward());
    EXPECT_TRUE(dm->PageBack());
    EXPECT_EQ(304, dm->ScrollOffset().y);
    EXPECT_TRUE(dm->PageBack());
    EXPECT_EQ(0, dm->ScrollOffset().y);
    EXPECT_EQ(1, dm->CurrentPage());
}

TEST_F(ModelTest, PageForwardFirstAlignsARowTheViewStraddles) {
    // Rows at y 2, 306 and 610 in a viewport 400 high.
    Show(UniformPages(6), DisplayMode::ContinuousFacing, SizeI(700, 400), 100);
    dm->SetScrollY(150);
    ASSERT_EQ(3, dm->CurrentPage());  // 244 of its 300 rows in view, page 1 152
    EXPECT_TRUE(dm->PageForward());
    EXPECT_EQ(304, dm->ScrollOffset().y) << "row {3, 4} moved to the top, not skipped";
    EXPECT_TRUE(dm->PageForward());
    EXPECT_EQ(512, dm->ScrollOffset().y) << "row {5, 6}, as far as the document goes (912 - 400)";
    EXPECT_EQ(5, dm->CurrentPage());
}

TEST_F(ModelTest, PageBackInContinuousModesGoesToThePageTopFirst) {
    // Pages at y 2, 306, 610, 914 in a viewport 400 high.
    Show(UniformPages(4), DisplayMode::Continuous, SizeI(700, 400), 100);
    dm->SetScrollY(350);  // 44 pixels into page 2, the current page
    EXPECT_TRUE(dm->PageBack());
    EXPECT_EQ(304, dm->ScrollOffset().y) << "page 2 from its top";
    EXPECT_TRUE(dm->PageBack());
    EXPECT_EQ(0, dm->ScrollOffset().y);
    EXPECT_FALSE(dm->PageBack());
}

TEST_F(ModelTest, PageBackToTheBottomOfThePreviousRow) {
    // A viewport 200 high shows a part of a page 300 high.
    Show(UniformPages(4), DisplayMode::Continuous, SizeI(700, 200), 100);
    dm->ShowPage(2);
    EXPECT_TRUE(dm->PageBack(-1));
    // Page 1 ends at 302: the view ends 2 pixels below it.
    EXPECT_EQ(302 + 2 - 200, dm->ScrollOffset().y);

    Show(UniformPages(4), DisplayMode::Facing, SizeI(700, 200), 100);
    dm->ShowPage(3);
    EXPECT_TRUE(dm->PageBack(-1));
    EXPECT_EQ(1, dm->StartPage());
    EXPECT_EQ(dm->DocumentSize().dy - dm->ViewportSize().dy, dm->ScrollOffset().y);
}

TEST_F(ModelTest, ShowPageWithScrollOffsets) {
    // The Continuous_100_0 layout at 300 %: pages three times as large.
    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), 100);
    dm->ShowPage(3, 50);
    EXPECT_EQ(PointI(0, 510 - 2 + 50), dm->ScrollOffset());
    EXPECT_EQ(3, callback.currentPages.back());
    dm->ShowPage(5, 200);
    EXPECT_EQ(680, dm->ScrollOffset().y) << "clamped to 1180 - 500";

    dm->SetZoom(300);
    ASSERT_GT(dm->DocumentSize().dx, dm->ViewportSize().dx);
    dm->ShowPage(2, 10, false, 30);
    EXPECT_EQ(30, dm->ScrollOffset().x);
    EXPECT_EQ(dm->PageInfoFor(2)->pos.y - 2 + 10, dm->ScrollOffset().y);
    dm->ShowPage(2, 0, false, 1 << 30);
    EXPECT_EQ(dm->DocumentSize().dx - dm->ViewportSize().dx, dm->ScrollOffset().x);
    dm->ShowPage(2, 0, false, -1);
    EXPECT_EQ(dm->DocumentSize().dx - dm->ViewportSize().dx, dm->ScrollOffset().x) << "-1 keeps it";
}

TEST_F(ModelTest, ShowPageOfAnInvalidPageChangesNothing) {
    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), 100);
    dm->ShowPage(2, 20);
    PointL before = dm->ScrollOffset();
    callback.Clear();
    for (int invalid : {0, -1, 6}) {
        dm->ShowPage(invalid, 0, true);
        EXPECT_EQ(before, dm->ScrollOffset());
    }
    EXPECT_EQ(0, callback.repaints);
    EXPECT_EQ(0, dm->History().Pos());
}

TEST_F(ModelTest, ShowPageInTwoColumnsGoesToTheRowStart) {
    Show(UniformPages(5), DisplayMode::Facing, SizeI(700, 500), 100);
    dm->ShowPage(4);
    EXPECT_EQ(3, dm->StartPage());
    EXPECT_EQ(3, callback.currentPages.back());
}

TEST_F(ModelTest, FirstAndLastPage) {
    Show(UniformPages(5), DisplayMode::Continuous, SizeI(700, 400), 100);
    EXPECT_FALSE(dm->FirstPage()) << "already at the top";
    EXPECT_TRUE(dm->LastPage());
    EXPECT_EQ(5, dm->CurrentPage());
    EXPECT_FALSE(dm->LastPage());
    EXPECT_EQ(1, dm->History().Pos());
    EXPECT_TRUE(dm->FirstPage());
    EXPECT_EQ(0, dm->ScrollOffset().y);
    EXPECT_EQ(2, dm->History().Pos());

    Show(UniformPages(5), DisplayMode::BookView, SizeI(700, 500), 100);
    EXPECT_FALSE(dm->FirstPage());
    EXPECT_TRUE(dm->LastPage());
    EXPECT_EQ(4, dm->StartPage());
    EXPECT_TRUE(dm->FirstPage());
    EXPECT_EQ(1, dm->StartPage());
}

TEST_F(ModelTest, ScrollingIsClampedAndReportsPageChanges) {
    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), 100);
    callback.Clear();
    dm->MoveScrollY(400, false);
    EXPECT_EQ(400, dm->ScrollOffset().y);
    EXPECT_EQ(std::vector<int>({3}), callback.currentPages);
    EXPECT_EQ(1u, callback.documentSizes.size());
    dm->MoveScrollY(10000, false);
    EXPECT_EQ(680, dm->ScrollOffset().y);
    dm->SetScrollY(-50);
    EXPECT_EQ(0, dm->ScrollOffset().y);
    dm->SetScrollX(40);
    EXPECT_EQ(0, dm->ScrollOffset().x) << "the canvas is no wider than the view";
    callback.Clear();
    dm->MoveScrollY(-10, false);
    EXPECT_EQ(0, callback.repaints) << "nothing moved";
}

TEST_F(ModelTest, ScrollingOnAtARowsEndChangesRowsInNonContinuousModes) {
    // Pages 400 x 600 at 200 %: a row is 604 high in a viewport 500 high.
    Show(UniformPages(3), DisplayMode::SinglePage, SizeI(700, 500), 200);
    dm->MoveScrollY(-16, true);
    EXPECT_EQ(1, dm->StartPage());
    EXPECT_EQ(0, dm->ScrollOffset().y);
    dm->MoveScrollY(200, true);
    EXPECT_EQ(104, dm->ScrollOffset().y);
    dm->MoveScrollY(16, false);
    EXPECT_EQ(1, dm->StartPage()) << "without changePage the view stays";
    dm->MoveScrollY(16, true);
    EXPECT_EQ(2, dm->StartPage());
    EXPECT_EQ(0, dm->ScrollOffset().y);
    // Back up from the top: the previous page with its bottom in view.
    dm->MoveScrollY(-16, true);
    EXPECT_EQ(1, dm->StartPage());
    EXPECT_EQ(104, dm->ScrollOffset().y);
    // Also when that page has never been laid out before.
    Show(UniformPages(3), DisplayMode::SinglePage, SizeI(700, 500), 200);
    dm->ShowPage(3);
    dm->MoveScrollY(-16, true);
    EXPECT_EQ(2, dm->StartPage());
    EXPECT_EQ(104, dm->ScrollOffset().y);
}

TEST_F(ModelTest, LeavingBookViewMovesOnToThePartnerRow) {
    Show(UniformPages(5), DisplayMode::BookView, SizeI(700, 500), 100);
    dm->ShowPage(2);
    dm->SetDisplayMode(DisplayMode::Facing);
    EXPECT_EQ(3, dm->StartPage());
    EXPECT_TRUE(dm->PageShown(3));
    EXPECT_TRUE(dm->PageShown(4));

    dm->SetDisplayMode(DisplayMode::Continuous);
    EXPECT_EQ(3, dm->CurrentPage());
    for (int n = 1; n <= 5; n++)
        EXPECT_TRUE(dm->PageShown(n));
    dm->SetDisplayMode(DisplayMode::SinglePage);
    EXPECT_EQ(3, dm->StartPage());
    EXPECT_FALSE(dm->PageShown(4));
}

TEST_F(ModelTest, PresentationSavesAndRestoresModeAndZoom) {
    Show(MixedPages(), DisplayMode::ContinuousFacing, SizeI(700, 500), 150);
    dm->ShowPage(3);
    dm->SetPresenting(true);
    EXPECT_TRUE(dm->Presenting());
    EXPECT_EQ(DisplayMode::SinglePage, dm->GetDisplayMode());
    EXPECT_EQ(ZoomFitPage, dm->ZoomVirtual());
    EXPECT_EQ(0, dm->Spacing().top);
    // Page 3 (300 x 200) fits 700 x 500 by its width: no spacing around it.
    EXPECT_EQ(0, Pos(3).x);
    EXPECT_EQ(700, Pos(3).dx);
    dm->SetPresenting(true);
    dm->SetPresenting(false);
    EXPECT_FALSE(dm->Presenting());
    EXPECT_EQ(DisplayMode::ContinuousFacing, dm->GetDisplayMode());
    EXPECT_EQ(150.0f, dm->ZoomVirtual());
    EXPECT_EQ(2, dm->Spacing().top);
    EXPECT_EQ(3, dm->CurrentPage());
}

TEST_F(ModelTest, RotationTurnsByQuartersAndKeepsThePage) {
    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), 100);
    dm->ShowPage(4);
    dm->Rotate(90);
    EXPECT_EQ(90, dm->Rotation());
    EXPECT_EQ(4, dm->CurrentPage());
    EXPECT_EQ(RectI(260, 814, 160, 100), Pos(4)) << "as in the Continuous_100_90 layout";
    dm->Rotate(360);
    EXPECT_EQ(90, dm->Rotation()) << "a full turn changes nothing";
    dm->Rotate(-180);
    EXPECT_EQ(270, dm->Rotation());
    dm->Rotate(90);
    EXPECT_EQ(0, dm->Rotation());
}

TEST_F(ModelTest, ZoomAroundAPointKeepsThatPointInPlace) {
    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), 100);
    dm->SetScrollY(300);
    // Page 3 is on screen at (190, 210) - (490, 410). Zoomed to 250 % and
    // more the canvas is wider than the view, so the point can stay exactly.
    const PointI fix(340, 250);
    for (float zoom : {250.0f, 400.0f, 300.0f}) {
        SCOPED_TRACE(zoom);
        ASSERT_EQ(3, dm->PageAtPoint(fix));
        PointD anchor = dm->ScreenToPage(fix, 3);
        dm->SetZoom(zoom, &fix);
        EXPECT_EQ(fix, dm->PageToScreen(3, anchor));
    }
    PointD anchor = dm->ScreenToPage(fix, 3);
    dm->ScaleZoom(0.8333333f, &fix);
    EXPECT_EQ(fix, dm->PageToScreen(3, anchor));
    EXPECT_FLOAT_EQ(250.0f, dm->ZoomVirtual());
}

TEST_F(ModelTest, FitPageIgnoresTheFixPoint) {
    Show(UniformPages(4), DisplayMode::Continuous, SizeI(700, 500), 200);
    dm->SetScrollY(900);  // inside page 2, which starts at 606
    const PointI fix(350, 250);
    dm->SetZoom(ZoomFitPage, &fix);
    EXPECT_EQ(2, dm->CurrentPage());
    EXPECT_EQ(dm->PageInfoFor(2)->pos.y - 2, dm->ScrollOffset().y) << "the first visible page from its top";
}

TEST_F(ModelTest, ANewWindowSizeKeepsThePlace) {
    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), ZoomFitWidth);
    dm->SetScrollY(1300);  // 170 pixels into page 3 (its own rotation is 90)
    ASSERT_EQ(3, dm->PageAtPoint(PointI(300, 0)));
    PointD atTop = dm->ScreenToPage(PointI(300, 0), 3);
    dm->SetWindowSize(SizeI(500, 400));
    EXPECT_LT(dm->Scale(), 2.0f);
    EXPECT_EQ(0, dm->PageToScreen(3, atTop).y) << "still at the top edge";
}

TEST_F(ModelTest, RevealsASearchResultWithAMargin) {
    // The Continuous_100_0 layout: page 4 (100 x 160) at (290, 714).
    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), 100);
    // Units (10, 10) - (60, 30) of page 4 lie on screen at (301, 845) -
    // (351, 865): below the view, so its bottom goes to 500 - 5.
    const int pages[] = {4};
    const RectI rects[] = {RectI(10, 10, 50, 20)};
    EXPECT_TRUE(dm->RevealRects(1, pages, rects));
    EXPECT_EQ(865 - 495, dm->ScrollOffset().y);
    EXPECT_FALSE(dm->RevealRects(1, pages, rects)) << "already in view";

    // Above the view, two rectangles: their union's top goes to 5.
    dm->SetScrollY(680);
    const int twoPages[] = {1, 2};
    const RectI twoRects[] = {RectI(0, 280, 20, 10), RectI(0, 190, 20, 5)};
    // Page 1's (0, 290) is at y 2 + 10 + 1 - 680 = -667.
    EXPECT_TRUE(dm->RevealRects(2, twoPages, twoRects));
    EXPECT_EQ(680 - 672, dm->ScrollOffset().y);
    EXPECT_EQ(PointI(241, 5), dm->PageToScreen(1, PointD(0, 290)));
    EXPECT_FALSE(dm->RevealRects(0, pages, rects));
}

TEST_F(ModelTest, TheLastOfAHundredThousandPagesStaysInViewThroughEveryZoom) {
    // Letter pages at 72 dpi: at 6400 % each is 792 * 64 = 50,688 pixels
    // high, the whole document over 5 billion, far past what int counts.
    Show(UniformPages(100000, 612, 792), DisplayMode::Continuous, SizeI(1000, 800), 100);
    ASSERT_TRUE(dm->LastPage());
    ASSERT_EQ(100000, dm->CurrentPage());
    // A zoom keeps the page at the view's top where it is; with only the
    // last page in view, that page stays.
    for (float zoom : {400.0f, 1070.0f, 6400.0f, 1070.0f, 100.0f, 6400.0f, 25.0f}) {
        SCOPED_TRACE(zoom);
        dm->SetZoom(zoom, nullptr);
        EXPECT_TRUE(dm->PageVisible(100000));
        // Every page keeps its own place below the one before.
        EXPECT_GT(Pos(100000).y, Pos(99999).y);
        EXPECT_EQ(Pos(100000).y + Pos(100000).dy + NORMAL_SPACING.bottom, dm->DocumentSize().dy) << "at the end";
    }
    // Going back to the first page and to the last again at the largest zoom.
    dm->SetZoom(6400.0f, nullptr);
    EXPECT_GT(dm->DocumentSize().dy, 5000000000LL);
    ASSERT_TRUE(dm->FirstPage());
    EXPECT_EQ(1, dm->CurrentPage());
    ASSERT_TRUE(dm->LastPage());
    EXPECT_EQ(100000, dm->CurrentPage());
    EXPECT_TRUE(dm->PageVisible(100000));
}
