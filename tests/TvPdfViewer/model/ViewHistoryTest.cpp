// The history on its own: slots, overflow, stepping, taking over.
#include <gtest/gtest.h>

#include "TvPdfViewer/model/ViewHistory.h"

namespace {

// Builds a position that depends on the page alone, so equal pages compare equal and different
// pages never do: At(3) is page 3, x -1, y 30.
ViewPosition At(int page) { return ViewPosition(page, -1, page * 10.0); }

}  // namespace

TEST(ViewHistory, FiftyOneDistinctPushesKeepTheLastFifty) {
    ViewHistory history;
    for (int i = 1; i <= 51; i++)
        history.Push(At(i), false);
    // Pos is the slot after the newest entry here: slots 0 to 49 are filled.
    EXPECT_EQ(50, history.Pos());
    EXPECT_EQ(50, history.End());
    EXPECT_EQ(At(2), history.Entry(0)) << "the oldest is dropped";
    EXPECT_EQ(At(51), history.Entry(49));
}

TEST(ViewHistory, SamePositionTwiceIsStoredOnce) {
    ViewHistory history;
    history.Push(At(3), false);
    history.Push(At(3), false);
    EXPECT_EQ(1, history.Pos());
    history.Push(At(4), false);
    history.Push(At(3), false);
    EXPECT_EQ(3, history.Pos()) << "only the entry just before counts";
}

TEST(ViewHistory, StepsBackAndForward) {
    ViewHistory history;
    history.Push(At(1), false);
    history.Push(At(2), false);
    // Now showing page 3.
    EXPECT_FALSE(history.CanStep(1));
    ASSERT_TRUE(history.CanStep(-1));
    // Step takes the view being left. At the end of the history it records that view, so At(3) can
    // be reached again although it was never pushed.
    EXPECT_EQ(At(2), history.Step(-1, At(3)));
    ASSERT_TRUE(history.CanStep(-1));
    EXPECT_EQ(At(1), history.Step(-1, At(2)));
    EXPECT_FALSE(history.CanStep(-1));
    ASSERT_TRUE(history.CanStep(1));
    EXPECT_EQ(At(2), history.Step(1, At(1)));
    ASSERT_TRUE(history.CanStep(1));
    EXPECT_EQ(At(3), history.Step(1, At(2))) << "the view left by the first step back";
    EXPECT_FALSE(history.CanStep(1));
}

TEST(ViewHistory, AGoToAfterSteppingBackDropsTheWayForward) {
    ViewHistory history;
    history.Push(At(1), false);
    history.Push(At(2), false);
    history.Step(-1, At(3));
    // A push after stepping back cuts off the entries ahead, here the At(3) that the step
    // recorded.
    history.Push(At(7), false);
    EXPECT_FALSE(history.CanStep(1));
    EXPECT_EQ(At(7), history.Step(-1, At(8)));
}

TEST(ViewHistory, StepsBackInAFullHistory) {
    ViewHistory history;
    for (int i = 1; i <= 50; i++)
        history.Push(At(i), false);
    // Recording the current view drops the oldest entry.
    ASSERT_TRUE(history.CanStep(-1));
    // Recording At(51) pushes out At(1) and shifts the others down one slot, so the step must
    // return At(50) from slot 48, not from its old slot 49.
    EXPECT_EQ(At(50), history.Step(-1, At(51)));
    EXPECT_EQ(At(2), history.Entry(0));
    EXPECT_EQ(At(51), history.Entry(49));
    // After a step back Pos is the slot of the view now shown, so Entry(Pos) is the view being
    // left. Page n sits in slot n - 2, and the walk ends at page 2 in slot 0.
    for (int page = 49; page >= 2; page--)
        EXPECT_EQ(At(page), history.Step(-1, history.Entry(history.Pos())));
    EXPECT_FALSE(history.CanStep(-1));
}
