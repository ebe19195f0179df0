// The pure rules behind the layout: rows, rotations, zoom values.
#include <gtest/gtest.h>

#include "TvPdfViewer/model/DisplayMode.h"
#include "TvPdfViewer/model/ZoomAndRotation.h"

// Table-driven checks of pure functions: no document or window is needed, just numbers in and
// numbers out. The display mode decides the columns and whether a cover page stands alone, and
// these two values are what the row functions take to find the first and last page of a row.
// Rotation and zoom values are checked on their own, mainly at the edges of their ranges.
TEST(DisplayModes, ColumnsContinuityAndCover) {
    struct Case {
        DisplayMode mode;
        int columns;
        bool continuous;
        bool cover;
    } cases[] = {
        {DisplayMode::SinglePage, 1, false, false},       {DisplayMode::Facing, 2, false, false},
        {DisplayMode::BookView, 2, false, true},          {DisplayMode::Continuous, 1, true, false},
        {DisplayMode::ContinuousFacing, 2, true, false},  {DisplayMode::ContinuousBookView, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(c.columns, ColumnsFor(c.mode));
        EXPECT_EQ(c.continuous, displayModeContinuous(c.mode));
        EXPECT_EQ(c.cover, displayModeShowsCover(c.mode));
    }
    // Both edges of the accepted range: 0 and 6 pass, while their outer neighbours -1 and 7 are
    // refused.
    EXPECT_TRUE(IsKnownDisplayMode(0));
    EXPECT_TRUE(IsKnownDisplayMode(6));
    EXPECT_FALSE(IsKnownDisplayMode(7));
    EXPECT_FALSE(IsKnownDisplayMode(-1));
}

// A cover shifts the pairing by one page: with it two-column rows start at even pages (3 gives 2),
// without it at odd ones (2 gives 1). With one column the cover flag changes nothing.
TEST(Rows, FirstAndLastPageOfARow) {
    struct Case {
        int page, columns;
        bool cover;
        int first, last;  // of a 10-page document
    } cases[] = {
        // Book view: {1}, {2, 3}, {4, 5}, ...
        {1, 2, true, 1, 1},
        {2, 2, true, 2, 3},
        {3, 2, true, 2, 3},
        {4, 2, true, 4, 5},
        {10, 2, true, 10, 10},
        // Facing: {1, 2}, {3, 4}, ...
        {1, 2, false, 1, 2},
        {2, 2, false, 1, 2},
        {3, 2, false, 3, 4},
        {9, 2, false, 9, 10},
        // One column.
        {1, 1, false, 1, 1},
        {7, 1, true, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " columns " << c.columns << " cover " << c.cover);
        EXPECT_EQ(c.first, FirstPageInRow(c.page, c.columns, c.cover));
        // Only the last page depends on the page count: with a cover, page 10 would pair with 11,
        // so its row is cut to 10.
        EXPECT_EQ(c.last, LastPageInRow(c.page, c.columns, c.cover, 10));
    }
    // The last row holds what is left.
    EXPECT_EQ(3, LastPageInRow(2, 2, true, 3));
    EXPECT_EQ(2, LastPageInRow(2, 2, true, 2));
}

TEST(Rows, PagesBeforeTheFirstHaveNoRow) {
    // Paging back from the first row asks for the row of page 0 or -1.
    EXPECT_LT(FirstPageInRow(0, 2, false), 1);
    // Callers can rely only on a result below 1, not on its exact value.
    EXPECT_LT(FirstPageInRow(-1, 2, false), 1);
    EXPECT_LT(FirstPageInRow(0, 1, false), 1);
    EXPECT_LT(FirstPageInRow(-1, 2, true), 1);
    // In book view paging back from row {2, 3} asks for the row of page 0:
    // the cover's.
    EXPECT_EQ(1, FirstPageInRow(0, 2, true));
}

// The result lies in 0 to 270, so a full turn becomes 0 and negative turns wrap upwards: -540 +
// 720 = 180.
TEST(Rotation, NormalizedToAQuarterTurn) {
    EXPECT_EQ(270, NormalizeRotation(-90));
    EXPECT_EQ(90, NormalizeRotation(450));
    EXPECT_EQ(0, NormalizeRotation(360));
    EXPECT_EQ(180, NormalizeRotation(-540));
    EXPECT_EQ(0, NormalizeRotation(0));
}

// The named zoom values pass beside plain percentages. The lower limit, 8, is exact, but the upper
// one has a little slack: 6400.1 passes and 6400.2 does not.
TEST(Zoom, ValidValues) {
    for (float z : {ZoomFitPage, ZoomFitWidth, ZoomFitContent, ZoomActualSize, 8.0f, 6400.0f, 6400.1f, 55.5f})
        EXPECT_TRUE(ValidZoomVirtual(z)) << z;
    for (float z : {ZoomInvalid, 0.0f, 7.99f, 6400.2f, -4.0f, -0.5f})
        EXPECT_FALSE(ValidZoomVirtual(z)) << z;
}
