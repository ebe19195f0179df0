// Saving and restoring view positions, and the model's history.
#include "ModelTestFixture.h"

TEST_F(ModelTest, APageWithItsCornerInViewIsSavedWithoutOffsets) {
    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), 100);
    ViewPosition pos = dm->SaveViewPosition();
    EXPECT_EQ(ViewPosition(1, -1, -1), pos);
    dm->SetScrollY(200);
    dm->RestoreViewPosition(pos);
    EXPECT_EQ(0, dm->ScrollOffset().y) << "the page from its top";
}

TEST_F(ModelTest, APositionInsideAPageSurvivesAnotherZoom) {
    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), 300);
    dm->ShowPage(2, 100, false, 150);
    // Page 2 (900 x 600 at x 4): cut off at the left and at the top.
    ViewPosition pos = dm->SaveViewPosition();
    EXPECT_EQ(2, pos.page);
    // On screen at (4 - 150, 906 - 1004). The page point at the middle of
    // the viewport's corner pixel, (-0.5, -0.5): 145.5 / 3 units from the
    // left edge, 97.5 / 3 below the top, y growing upwards from 200.
    EXPECT_DOUBLE_EQ(145.5 / 3.0, pos.x);
    EXPECT_DOUBLE_EQ(200 - 97.5 / 3.0, pos.y);
    // Zooms at which the canvas stays wider than the view.
    for (float zoom : {450.0f, 350.0f}) {
        SCOPED_TRACE(zoom);
        dm->SetZoom(zoom);
        EXPECT_EQ(PointI(0, 0), dm->PageToScreen(2, PointD(pos.x, pos.y)));
    }
}

TEST_F(ModelTest, APositionInsideATurnedPageSurvivesAnotherZoom) {
    // Turned by a quarter, the page's x runs down the screen: the point at
    // the top of the view must come back to the top.
    for (int rotation : {90, 270}) {
        SCOPED_TRACE(rotation);
        Show(UniformPages(3), DisplayMode::Continuous, SizeI(700, 500), 200, rotation);
        dm->ShowPage(2, 150);
        PointD atTop = dm->ScreenToPage(PointI(350, 0), 2);
        dm->SetZoom(300);
        EXPECT_EQ(0, dm->PageToScreen(2, atTop).y);
        EXPECT_EQ(2, dm->CurrentPage());
    }
}

TEST_F(ModelTest, APageBoxBelowZeroKeepsItsPositions) {
    // A page box in negative page coordinates: offsets below 0 are real.
    FakePage page = Page(400, 600);
    page.box = RectD(-400, -600, 400, 600);
    Show({page, page}, DisplayMode::Continuous, SizeI(700, 500), 200);
    dm->ShowPage(1, 300);
    ViewPosition pos = dm->SaveViewPosition();
    ASSERT_LT(pos.y, 0);
    dm->SetZoom(250);
    EXPECT_EQ(0, dm->PageToScreen(1, PointD(0, pos.y)).y);
}

TEST_F(ModelTest, HistoryStepsBackAndForwardThroughPositions) {
    Show(UniformPages(8), DisplayMode::Continuous, SizeI(700, 500), 100);
    dm->ShowPage(3, 0, true);
    dm->ShowPage(6, 40, true);
    dm->ShowPage(2, 0, true);
    int onPage2 = dm->ScrollOffset().y;
    int onPage6 = dm->PageInfoFor(6)->pos.y - 2 + 40;
    int onPage3 = dm->PageInfoFor(3)->pos.y - 2;

    dm->StepHistory(-1);
    EXPECT_EQ(onPage6, dm->ScrollOffset().y);
    dm->StepHistory(-1);
    EXPECT_EQ(onPage3, dm->ScrollOffset().y);
    dm->StepHistory(-1);
    EXPECT_EQ(0, dm->ScrollOffset().y);
    int before = callback.repaints;
    dm->StepHistory(-1);
    EXPECT_EQ(before, callback.repaints) << "nothing before the first entry";
    dm->StepHistory(1);
    dm->StepHistory(1);
    EXPECT_EQ(onPage6, dm->ScrollOffset().y);
    dm->StepHistory(1);
    EXPECT_EQ(onPage2, dm->ScrollOffset().y);
    dm->StepHistory(1);
    EXPECT_EQ(onPage2, dm->ScrollOffset().y) << "nothing after the last";
}

TEST_F(ModelTest, HistoryKeepsTheLastFiftyPlaces) {
    Show(UniformPages(60), DisplayMode::SinglePage, SizeI(700, 500), 100);
    for (int n = 2; n <= 52; n++)
        dm->ShowPage(n, 0, true);
    // Pages 1 to 51 were left; page 1 dropped out.
    EXPECT_EQ(50, dm->History().Pos());
    EXPECT_EQ(2, dm->History().Entry(0).page);
    // Recording the view left by the first step back (page 52) takes a slot
    // too: the way back then ends at page 3.
    for (int n = 51; n >= 3; n--) {
        dm->StepHistory(-1);
        EXPECT_EQ(n, dm->StartPage());
    }
    dm->StepHistory(-1);
    EXPECT_EQ(3, dm->StartPage());
}
