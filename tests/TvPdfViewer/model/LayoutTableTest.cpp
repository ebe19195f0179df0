// Page placement for every display mode at a few zooms and two rotations,
// against values worked out by hand.
//
// Common ground of every case: the mixed document (ModelTestFixture.h), 72
// page units per inch on a 72 dpi screen (scale = zoom / 100), a window of
// 700 x 500, scroll bars 20 pixels wide, normal spacing (top 2, left 4,
// bottom 2, right 4, between columns 4, between rows 4).
//
// Page sizes at rotation 0: 1: 200x300, 2: 300x200, 3: 300x200, 4: 100x160,
// 5: 200x300; at rotation 90: 1: 300x200, 2: 200x300, 3: 200x300 (its own
// 90 plus 90), 4: 160x100, 5: 300x200.
//
// The rules used: a page is truncate(scale * size + 0.499) pixels; rows
// start at y = 2 and are 4 apart; total height = last row's bottom + 2; a
// vertical scroll bar is taken as soon as a page or the total height does not
// fit (viewport 680 wide, layout starts over); columns are as wide as their
// widest page; the canvas (4 + columns + 4 between + 4) is centred in a wider
// viewport with offX = (viewport - canvas) / 2; pages are centred in their
// columns; a document lower than the viewport moves down by
// (500 - total) / 2 + 2. Fit width uses (viewport width - 8 - 4 for two
// columns) / (page width * columns), smallest over the shown pages.
#include "ModelTestFixture.h"

namespace {

struct PagePos {
    int page;
    RectI pos;
};

struct LayoutCase {
    const char* name;
    DisplayMode mode;
    float zoom;
    int rotation;
    // The page shown (ShowPage) before checking; its row in non-continuous modes.
    int showPage;
    SizeI documentSize;
    // Every shown page, ascending.
    std::vector<PagePos> pages;
    // Visible pages at the scroll position ShowPage gives.
    std::vector<int> visible;
};

const LayoutCase LAYOUT_CASES[] = {
    // Pass 1 (viewport 700 x 500): page 2 starts at 2 + 300 + 4 = 306 and
    // ends at 506 > 500, so a vertical bar is needed and the viewport is 680.
    // y: 2, 306, 306 + 204 = 510, 510 + 204 = 714, 714 + 164 = 878; total
    // 878 + 300 + 2 = 1180. Column 300, canvas 308, offX (680 - 308) / 2 =
    // 186, column x 190; page 1 at 190 + (300 - 200) / 2 = 240.
    {"Continuous_100_0", DisplayMode::Continuous, 100, 0, 1, SizeI(680, 1180),
     {{1, RectI(240, 2, 200, 300)},
      {2, RectI(190, 306, 300, 200)},
      {3, RectI(190, 510, 300, 200)},
      {4, RectI(290, 714, 100, 160)},
      {5, RectI(240, 878, 200, 300)}},
     {1, 2}},
    {"Continuous_100_90", DisplayMode::Continuous, 100, 90, 1, SizeI(680, 1120),
     {{1, RectI(190, 2, 300, 200)},
      {2, RectI(240, 206, 200, 300)},
      {3, RectI(240, 510, 200, 300)},
      {4, RectI(260, 814, 160, 100)},
      {5, RectI(190, 918, 300, 200)}},
     {1, 2}},
    // Page 5 ends at 448 + 150 = 598 > 500: vertical bar. Total 600; column
    // 150, canvas 158, offX 261, column x 265.
    {"Continuous_50_0", DisplayMode::Continuous, 50, 0, 1, SizeI(680, 600),
     {{1, RectI(290, 2, 100, 150)},
      {2, RectI(265, 156, 150, 100)},
      {3, RectI(265, 260, 150, 100)},
      {4, RectI(315, 364, 50, 80)},
      {5, RectI(290, 448, 100, 150)}},
     {1, 2, 3, 4, 5}},
    // Pass 1: scale 692 / 300 makes page 1 692 high: vertical bar. Pass 2:
    // scale 672 / 300 = 2.24; page 1 448 x 672, page 4 224 x
    // truncate(358.4 + 0.499) = 358. Canvas 680 fills the viewport (offX 0).
    {"Continuous_FitWidth_0", DisplayMode::Continuous, ZoomFitWidth, 0, 1, SizeI(680, 2618),
     {{1, RectI(116, 2, 448, 672)},
      {2, RectI(4, 678, 672, 448)},
      {3, RectI(4, 1130, 672, 448)},
      {4, RectI(228, 1582, 224, 358)},
      {5, RectI(116, 1944, 448, 672)}},
     {1}},
    {"Continuous_FitWidth_90", DisplayMode::Continuous, ZoomFitWidth, 90, 1, SizeI(680, 2484),
     {{1, RectI(4, 2, 672, 448)},
      {2, RectI(116, 454, 448, 672)},
      {3, RectI(116, 1130, 448, 672)},
      {4, RectI(161, 1806, 358, 224)},
      {5, RectI(4, 2034, 672, 448)}},
     {1, 2}},

    // Rows {1, 2}, {3, 4}, {5}. Row 2 ends at 306 + 200 > 500: vertical bar.
    // Columns 300 and 300, canvas 612, offX 34: columns at 38 and 342.
    {"ContinuousFacing_100_0", DisplayMode::ContinuousFacing, 100, 0, 1, SizeI(680, 812),
     {{1, RectI(88, 2, 200, 300)},
      {2, RectI(342, 2, 300, 200)},
      {3, RectI(38, 306, 300, 200)},
      {4, RectI(442, 306, 100, 160)},
      {5, RectI(88, 510, 200, 300)}},
     {1, 2, 3, 4}},
    {"ContinuousFacing_100_90", DisplayMode::ContinuousFacing, 100, 90, 1, SizeI(680, 812),
     {{1, RectI(88, 2, 300, 200)},
      {2, RectI(392, 2, 200, 300)},
      {3, RectI(138, 306, 200, 300)},
      {4, RectI(412, 306, 160, 100)},
      {5, RectI(88, 610, 300, 200)}},
     {1, 2, 3, 4}},
    // Total 412 fits: no scroll bar; columns 150 and 150, canvas 312, offX
    // 194; moved down by (500 - 412) / 2 + 2 = 46.
    {"ContinuousFacing_50_0", DisplayMode::ContinuousFacing, 50, 0, 1, SizeI(700, 500),
     {{1, RectI(223, 48, 100, 150)},
      {2, RectI(352, 48, 150, 100)},
      {3, RectI(198, 202, 150, 100)},
      {4, RectI(402, 202, 50, 80)},
      {5, RectI(223, 306, 100, 150)}},
     {1, 2, 3, 4, 5}},
    // Pass 2: scale (680 - 12) / 600 = 1.11333; 200 -> 223, 300 -> 334,
    // 100 -> 111, 160 -> 178. Columns 334 and 334, canvas 680.
    {"ContinuousFacing_FitWidth_0", DisplayMode::ContinuousFacing, ZoomFitWidth, 0, 1, SizeI(680, 903),
     {{1, RectI(59, 2, 223, 334)},
      {2, RectI(342, 2, 334, 223)},
      {3, RectI(4, 340, 334, 223)},
      {4, RectI(453, 340, 111, 178)},
      {5, RectI(59, 567, 223, 334)}},
     {1, 2, 3, 4}},
    {"ContinuousFacing_FitWidth_90", DisplayMode::ContinuousFacing, ZoomFitWidth, 90, 1, SizeI(680, 903),
     {{1, RectI(59, 2, 334, 223)},
      {2, RectI(397, 2, 223, 334)},
      {3, RectI(114, 340, 223, 334)},
      {4, RectI(419, 340, 178, 111)},
      {5, RectI(59, 678, 334, 223)}},
     {1, 2, 3, 4}},

    // Rows {1}, {2, 3}, {4, 5}; page 1 in the right-hand column. Columns 300
    // and 300, canvas 612, offX 34: page 1 at 38 + 300 + 4 + 50 = 392.
    {"ContinuousBookView_100_0", DisplayMode::ContinuousBookView, 100, 0, 1, SizeI(680, 812),
     {{1, RectI(392, 2, 200, 300)},
      {2, RectI(38, 306, 300, 200)},
      {3, RectI(342, 306, 300, 200)},
      {4, RectI(138, 510, 100, 160)},
      {5, RectI(392, 510, 200, 300)}},
     {1, 2, 3}},
    {"ContinuousBookView_100_90", DisplayMode::ContinuousBookView, 100, 90, 1, SizeI(680, 712),
     {{1, RectI(292, 2, 300, 200)},
      {2, RectI(88, 206, 200, 300)},
      {3, RectI(342, 206, 200, 300)},
      {4, RectI(108, 510, 160, 100)},
      {5, RectI(292, 510, 300, 200)}},
     {1, 2, 3}},
    {"ContinuousBookView_50_0", DisplayMode::ContinuousBookView, 50, 0, 1, SizeI(700, 500),
     {{1, RectI(377, 48, 100, 150)},
      {2, RectI(198, 202, 150, 100)},
      {3, RectI(352, 202, 150, 100)},
      {4, RectI(248, 306, 50, 80)},
      {5, RectI(377, 306, 100, 150)}},
     {1, 2, 3, 4, 5}},
    {"ContinuousBookView_FitWidth_0", DisplayMode::ContinuousBookView, ZoomFitWidth, 0, 1, SizeI(680, 903),
     {{1, RectI(397, 2, 223, 334)},
      {2, RectI(4, 340, 334, 223)},
      {3, RectI(342, 340, 334, 223)},
      {4, RectI(115, 567, 111, 178)},
      {5, RectI(397, 567, 223, 334)}},
     {1, 2, 3}},
    {"ContinuousBookView_FitWidth_90", DisplayMode::ContinuousBookView, ZoomFitWidth, 90, 1, SizeI(680, 792),
     {{1, RectI(286, 2, 334, 223)},
      {2, RectI(59, 229, 223, 334)},
      {3, RectI(341, 229, 223, 334)},
      {4, RectI(81, 567, 178, 111)},
      {5, RectI(286, 567, 334, 223)}},
     {1, 2, 3}},

    // Only page 3 is laid out: canvas 308, offX 196; total 204, moved down by
    // (500 - 204) / 2 + 2 = 150.
    {"SinglePage_100_0", DisplayMode::SinglePage, 100, 0, 3, SizeI(700, 500),
     {{3, RectI(200, 152, 300, 200)}},
     {3}},
    {"SinglePage_100_90", DisplayMode::SinglePage, 100, 90, 3, SizeI(700, 500),
     {{3, RectI(250, 102, 200, 300)}},
     {3}},
    // Scale 692 / 300: 692 x truncate(461.33 + 0.499) = 461; total 465 fits;
    // moved down by (500 - 465) / 2 + 2 = 19.
    {"SinglePage_FitWidth_0", DisplayMode::SinglePage, ZoomFitWidth, 0, 3, SizeI(700, 500),
     {{3, RectI(4, 21, 692, 461)}},
     {3}},
    // Scale 692 / 200 makes it 1038 high: vertical bar; then 672 / 200 = 3.36,
    // 672 x 1008.
    {"SinglePage_FitWidth_90", DisplayMode::SinglePage, ZoomFitWidth, 90, 3, SizeI(680, 1012),
     {{3, RectI(4, 2, 672, 1008)}},
     {3}},

    // Row {3, 4}: columns 300 and 100, canvas 412, offX 144.
    {"Facing_100_0", DisplayMode::Facing, 100, 0, 3, SizeI(700, 500),
     {{3, RectI(148, 152, 300, 200)}, {4, RectI(452, 152, 100, 160)}},
     {3, 4}},
    {"Facing_100_90", DisplayMode::Facing, 100, 90, 3, SizeI(700, 500),
     {{3, RectI(168, 102, 200, 300)}, {4, RectI(372, 102, 160, 100)}},
     {3, 4}},
    // Page 3 allows 688 / 600, page 4 688 / 200: scale 1.14667; page 3 344 x
    // 229, page 4 truncate(114.67 + 0.499) = 115 x 183; canvas 471, offX 114.
    {"Facing_FitWidth_0", DisplayMode::Facing, ZoomFitWidth, 0, 3, SizeI(700, 500),
     {{3, RectI(118, 137, 344, 229)}, {4, RectI(466, 137, 115, 183)}},
     {3, 4}},
    // 688 / 400 = 1.72 makes page 3 516 high: vertical bar; then 668 / 400 =
    // 1.67: page 3 334 x 501, page 4 267 x 167; canvas 613, offX 33.
    {"Facing_FitWidth_90", DisplayMode::Facing, ZoomFitWidth, 90, 3, SizeI(680, 505),
     {{3, RectI(37, 2, 334, 501)}, {4, RectI(375, 2, 267, 167)}},
     {3, 4}},

    // The cover alone, centred across both columns: canvas 4 + 0 + 4 + 200 +
    // 4 = 212, offX 244; x = (4 - 200 + 200 + 0) / 2 + 4 + 244 = 250.
    {"BookView_100_0", DisplayMode::BookView, 100, 0, 1, SizeI(700, 500),
     {{1, RectI(250, 102, 200, 300)}},
     {1}},
    // Row {2, 3}.
    {"BookView_100_90", DisplayMode::BookView, 100, 90, 2, SizeI(700, 500),
     {{2, RectI(148, 102, 200, 300)}, {3, RectI(352, 102, 200, 300)}},
     {2, 3}},
    // Page 1 counts twice in the row's width: 688 / 400 = 1.72 is too high,
    // vertical bar, 668 / 400 = 1.67: 334 x 501; canvas 346, offX 167; x =
    // (4 - 334 + 334 + 0) / 2 + 4 + 167 = 173.
    {"BookView_FitWidth_0", DisplayMode::BookView, ZoomFitWidth, 0, 1, SizeI(680, 505),
     {{1, RectI(173, 2, 334, 501)}},
     {1}},
    {"BookView_FitWidth_90", DisplayMode::BookView, ZoomFitWidth, 90, 3, SizeI(680, 505),
     {{2, RectI(4, 2, 334, 501)}, {3, RectI(342, 2, 334, 501)}},
     {2, 3}},
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTable : public ModelTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTable, PlacesPagesAndSizesTheDocument) {
    const LayoutCase& c = GetParam();
    Show(MixedPages(), c.mode, SizeI(700, 500), c.zoom, c.rotation);
    dm->ShowPage(c.showPage);

    EXPECT_EQ(c.documentSize, dm->DocumentSize());
    std::vector<int> shown;
    for (int n = 1; n <= dm->PageCount(); n++) {
        if (dm->PageShown(n))
            shown.push_back(n);
    }
    std::vector<int> expectedShown;
    for (const PagePos& p : c.pages) {
        expectedShown.push_back(p.page);
        EXPECT_EQ(p.pos, Pos(p.page)) << "page " << p.page;
    }
    EXPECT_EQ(expectedShown, shown);
    EXPECT_EQ(c.visible, VisiblePages());
    EXPECT_EQ(PointI(0, 0), dm->ScrollOffset());
}

INSTANTIATE_TEST_SUITE_P(DisplayModes, LayoutTable, ::testing::ValuesIn(LAYOUT_CASES),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

}  // namespace

