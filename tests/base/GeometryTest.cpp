/*
 * Pins down the arithmetic of integer and floating-point points and rectangles. A rectangle holds
 * a corner and two extents, so its right and bottom edges are sums, which matters near the int
 * limits and when rounding. The operations treat borders differently: Contains counts the edges as
 * inside, Intersect gives an empty result for mere contact, and Union skips a rectangle only when
 * it has extent in neither direction.
 */
#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "base/BaseUtil.h"

namespace {

TEST(Geometry, FromCornersNormalisesAnyCornerOrder) {
    EXPECT_EQ(RectI(1, 2, 3, 4), RectI::FromCorners(1, 2, 4, 6));
    EXPECT_EQ(RectI(1, 2, 3, 4), RectI::FromCorners(4, 6, 1, 2));
    EXPECT_EQ(RectI(1, 2, 3, 4), RectI::FromCorners(4, 2, 1, 6));
    EXPECT_EQ(RectD(-1.5, 0, 2, 0.5), RectD::FromCorners(0.5, 0.5, -1.5, 0));
    // Left 10 and right 5 are swapped into x = 5 and dx = 5; top 20 and bottom 8 into y = 8 and dy
    // = 12.
    RECT r = {10, 20, 5, 8};  // right/bottom before left/top
    EXPECT_EQ(RectI(5, 8, 5, 12), RectI::FromRECT(r));
    RECT back = RectI(5, 8, 5, 12).ToRECT();
    EXPECT_EQ(5, back.left);
    EXPECT_EQ(8, back.top);
    EXPECT_EQ(10, back.right);
    EXPECT_EQ(20, back.bottom);
}

TEST(Geometry, IsEmptyWhenEitherExtentIsZero) {
    EXPECT_TRUE(RectI().IsEmpty());
    EXPECT_TRUE(RectI(5, 5, 0, 10).IsEmpty());
    EXPECT_TRUE(RectD(5, 5, 10, 0).IsEmpty());
    EXPECT_FALSE(RectI(0, 0, 1, 1).IsEmpty());
}

TEST(Geometry, ContainsCountsAllFourEdgesAsInside) {
    // Covers x from 10 to 40 and y from 20 to 60, both ends included, so (40, 60) is inside and
    // (41, 30) is not.
    const RectI r(10, 20, 30, 40);
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {10, 20, true},  {40, 20, true},  {10, 60, true},  {40, 60, true},  {25, 40, true},
        {9, 20, false},  {41, 30, false}, {20, 19, false}, {20, 61, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.inside, r.Contains(PointI(c.x, c.y))) << c.x << "," << c.y;
        EXPECT_EQ(c.inside, r.Convert<double>().Contains(PointD(c.x, c.y))) << c.x << "," << c.y;
    }
    EXPECT_FALSE(RectD(0, 0, 1, 1).Contains(PointD(1.0000001, 0.5)));
}

TEST(Geometry, IntersectOfRectanglesThatOnlyTouchIsEmpty) {
    // Contact gives the all-zero rectangle, not a thin one at the place of contact: RectI(10, 0,
    // 5, 10) shares the edge x = 10 with this one, yet the result is RectI() and not (10, 0, 0,
    // 10).
    const RectI a(0, 0, 10, 10);
    struct Case {
        RectI other, expected;
    } cases[] = {
        {RectI(5, 5, 10, 10), RectI(5, 5, 5, 5)},
        {RectI(2, 3, 4, 5), RectI(2, 3, 4, 5)},        // inside
        {RectI(-5, -5, 30, 30), RectI(0, 0, 10, 10)},  // around
        {RectI(10, 0, 5, 10), RectI()},                // touches the right edge
        {RectI(0, 10, 10, 5), RectI()},                // touches the bottom edge
        {RectI(-5, 0, 5, 10), RectI()},                // touches the left edge
        {RectI(10, 10, 5, 5), RectI()},                // touches a corner
        {RectI(20, 20, 5, 5), RectI()},                // apart
        {RectI(3, 3, 0, 4), RectI()},                  // no width
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, a.Intersect(c.other)) << c.other.x << "," << c.other.y;
        EXPECT_EQ(c.expected, c.other.Intersect(a)) << c.other.x << "," << c.other.y;
        EXPECT_EQ(c.expected.Convert<double>(), a.Convert<double>().Intersect(c.other.Convert<double>()));
    }
    EXPECT_EQ(RectD(), RectD(0, 0, 1.5, 1).Intersect(RectD(1.5, 0, 1, 1)));
    // These fractions are exact in binary, so comparing for equality is sound: 1.5 - 1.25 is
    // exactly 0.25.
    EXPECT_EQ(RectD(1.25, 0, 0.25, 1), RectD(0, 0, 1.5, 1).Intersect(RectD(1.25, 0, 1, 1)));
}

TEST(Geometry, IntersectAndUnionDoNotOverflowNearTheIntLimits) {
    // The right edge, INT_MAX - 10 + 10, is exactly INT_MAX.
    const RectI nearMax(INT_MAX - 10, 0, 10, 10);
    EXPECT_EQ(RectI(INT_MAX - 5, 0, 5, 10), nearMax.Intersect(RectI(INT_MAX - 5, 0, 5, 10)));
    // The gap between these two is wider than an int can hold. A width taken by 32-bit subtraction
    // could wrap from far below zero to 21 and look like a real overlap.
    EXPECT_EQ(RectI(), nearMax.Intersect(RectI(INT_MIN, 0, 10, 10)));
    EXPECT_TRUE(nearMax.Contains(PointI(INT_MAX, 5)));
}

TEST(Geometry, UnionCoversBothUnlessOneHasNoExtent) {
    const RectI a(0, 0, 10, 10);
    EXPECT_EQ(RectI(0, 0, 25, 30), a.Union(RectI(20, 20, 5, 10)));
    // The left edge moves to -5 and the right edge stays at 10, hence a width of 15.
    EXPECT_EQ(RectI(-5, 0, 15, 10), a.Union(RectI(-5, 2, 3, 3)));
    // A rectangle without width and height does not take part, wherever it lies.
    EXPECT_EQ(a, a.Union(RectI(100, 100, 0, 0)));
    EXPECT_EQ(a, RectI(-50, -50, 0, 0).Union(a));
    // Negative extents in both directions count as no extent, too.
    EXPECT_EQ(a, a.Union(RectI(100, 100, -3, -4)));
    // A rectangle with extent in one direction does.
    EXPECT_EQ(RectI(0, 0, 20, 10), a.Union(RectI(20, 0, 0, 10)));
}

TEST(Geometry, RoundedRoundsHalfUpForEachFieldSeparately) {
    // Halves go up, towards positive infinity, so -1.5 gives -1 where std::round would give -2.
    // Values beyond the int range stop at its limits.
    struct Case {
        double v;
        int expected;
    } cases[] = {{0.5, 1}, {0.49, 0}, {-0.5, 0}, {-0.51, -1}, {-1.5, -1}, {2.5, 3}, {1e300, INT_MAX}, {-1e300, INT_MIN}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, PointD(c.v, 0).Rounded().x) << c.v;
        EXPECT_EQ(c.expected, RectD(0, 0, c.v, 1).Rounded().dx) << c.v;
    }
    // Fields, not corners: the right edge 0.4 + 1.4 = 1.8 would round to 2.
    EXPECT_EQ(RectI(0, 1, 1, 3), RectD(0.4, 0.6, 1.4, 2.5).Rounded());
    // NaN fits no range check and has no defined conversion to int, so it needs its own result, 0.
    EXPECT_EQ(PointI(0, 0), PointD(NAN, NAN).Rounded());
}

TEST(Geometry, EnclosingCoversWithATolerance) {
    // Here the edges are rounded outwards, not the fields: 0.5 + 1 = 1.5 reaches 2, so the width
    // becomes 2. An overhang of 0.0009 is ignored, while one of 0.002 costs a whole extra unit.
    struct Case {
        RectD in;
        RectI expected;
    } cases[] = {
        {RectD(0.0005, 0, 9.9995, 10), RectI(0, 0, 10, 10)},
        {RectD(0.5, 0.5, 1, 1), RectI(0, 0, 2, 2)},
        {RectD(0, 0, 10.0009, 10.0009), RectI(0, 0, 10, 10)},  // a hair past 10 adds nothing
        {RectD(0, 0, 10.002, 10), RectI(0, 0, 11, 10)},
        {RectD(0.9995, 1.9995, 1, 1), RectI(1, 2, 1, 1)},
        {RectD(-0.5, -1.0005, 1, 1), RectI(-1, -1, 2, 1)},
        {RectD(612, 792, -612, -792), RectI(0, 0, 612, 792)},  // negative extents
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.in.Enclosing()) << c.in.x << "," << c.in.y << "," << c.in.dx << "," << c.in.dy;
}

TEST(Geometry, ClampValue) {
    // The arguments are the value, the lower limit and the upper limit, and both limits are
    // themselves allowed results.
    EXPECT_EQ(5, ClampValue(1, 5, 10));
    EXPECT_EQ(10, ClampValue(11, 5, 10));
    EXPECT_EQ(7, ClampValue(7, 5, 10));
    EXPECT_EQ(0.25, ClampValue(0.25, 0.0, 1.0));
    EXPECT_EQ(3, ClampValue(3, 3, 3));
}

TEST(Geometry, RectDFromPointAndSize) {
    RectD r(PointD(1.5, 2), SizeD(3, 4.5));
    EXPECT_EQ(RectD(1.5, 2, 3, 4.5), r);
    EXPECT_EQ(PointD(4.5, 6.5), r.BR());
}

}  // namespace
