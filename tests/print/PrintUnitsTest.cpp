// The arithmetic of printed pages: margins between the two units the page
// setup dialog may show, and a picture fitted into the printable area.
#include <gtest/gtest.h>

#include "views/ImagePrinting.h"
#include "winkit/PrintDialogs.h"

namespace {

using winkit::MarginUnit;

TEST(PrintUnits, MarginsConvertBetweenInchesAndMillimetres) {
    struct Case {
        LONG value;
        MarginUnit from;
        LONG expected;
    } cases[] = {
        {1000, MarginUnit::ThousandthsOfInch, 2540},       // one inch is 25.4 mm
        {2540, MarginUnit::HundredthsOfMillimetre, 1000},  // and back
        {0, MarginUnit::ThousandthsOfInch, 0},
        {2000, MarginUnit::HundredthsOfMillimetre, 787},   // 20 mm = 0.7874 in
        {787, MarginUnit::ThousandthsOfInch, 1999},        // 0.787 in = 19.99 mm
        {500, MarginUnit::ThousandthsOfInch, 1270},
    };
    for (const Case& c : cases) {
        MarginUnit to = c.from == MarginUnit::ThousandthsOfInch ? MarginUnit::HundredthsOfMillimetre
                                                                : MarginUnit::ThousandthsOfInch;
        RECT converted = winkit::ConvertMargins(RECT{c.value, 0, c.value, c.value}, c.from, to);
        EXPECT_EQ(converted.left, c.expected) << c.value;
        EXPECT_EQ(converted.top, 0) << c.value;
        EXPECT_EQ(converted.bottom, c.expected) << c.value;
        RECT same = winkit::ConvertMargins(RECT{c.value, 1, 2, 3}, c.from, c.from);
        EXPECT_EQ(same.left, c.value);
    }
}

TEST(PrintUnits, PictureFillsTheAreaInItsProportions) {
    struct Case {
        int pictureWidth, pictureHeight, areaWidth, areaHeight;
        SIZE expected;
    } cases[] = {
        {400, 300, 4000, 6000, {4000, 3000}},  // wide picture, tall area: full width, enlarged
        {300, 400, 6000, 4000, {3000, 4000}},  // tall picture, wide area: full height
        {8000, 2000, 4000, 6000, {4000, 1000}},  // large picture reduced
        {100, 100, 500, 500, {500, 500}},      // same proportions: the whole area
        {3, 2, 10, 10, {10, 7}},               // 2 * 10 / 3 = 6.67 rounds to 7
        {0, 100, 500, 500, {0, 0}},            // no picture
        {100, 100, 0, 500, {0, 0}},            // no room left by the margins
    };
    for (const Case& c : cases) {
        SIZE fitted = views::FitPictureInto(c.pictureWidth, c.pictureHeight, c.areaWidth, c.areaHeight);
        EXPECT_EQ(fitted.cx, c.expected.cx) << c.pictureWidth << "x" << c.pictureHeight;
        EXPECT_EQ(fitted.cy, c.expected.cy) << c.pictureWidth << "x" << c.pictureHeight;
    }
}

}  // namespace
