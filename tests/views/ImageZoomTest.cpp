// The image view's arithmetic: fitting, zoom steps and limits, placement and
// panning bounds, and zooming around the window's centre.
#include <gtest/gtest.h>

#include "views/ImageZoom.h"

namespace {

using namespace views;

// The zoom is the smaller of client * 100 / image over both dimensions, at most 100. For 401 x 10
// the width gives 40000 / 401 = 99.75, cut to 99. Without height the result is 0, below the limit
// of 10 that ClampZoom applies, so a fitted zoom is not clamped from below.
TEST(ImageZoom, FitZoomTakesTheTighterDimensionAndNeverEnlarges) {
    struct {
        const char* name;
        int width, height, clientWidth, clientHeight, zoom;
    } cases[] = {
        {"wide image: the width decides", 2000, 500, 400, 300, 20},
        {"tall image: the height decides", 500, 3000, 400, 300, 10},
        {"small image stays at 100", 120, 80, 400, 300, 100},
        {"exactly the client size", 400, 300, 400, 300, 100},
        {"one dimension too large", 401, 10, 400, 300, 99},
        {"truncated toward zero", 1000, 10, 333, 300, 33},
        {"equal ratios: the height decides", 800, 600, 400, 300, 50},
        {"window without height", 800, 600, 400, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitZoom(c.width, c.height, c.clientWidth, c.clientHeight), c.zoom);
    }
}

TEST(ImageZoom, StepsInAndOutAndTheLimits) {
    int zoom = 100;
    // Each step multiplies by 1.2 and drops the fraction, starting from the value already cut:
    // 172.8 becomes 172, and 172 * 1.2 = 206.4 becomes 206.
    const int in[] = {120, 144, 172, 206};
    for (int expected : in) {
        zoom = ClampZoom(ZoomStepIn(zoom));
        EXPECT_EQ(zoom, expected);
    }
    EXPECT_EQ(ClampZoom(ZoomStepOut(120)), 100);
    // 100 / 1.2 is 83.3, cut to 83. Because of the cutting, a step in followed by a step out need
    // not return to the same zoom.
    EXPECT_EQ(ClampZoom(ZoomStepOut(100)), 83);
    EXPECT_EQ(ClampZoom(ZoomStepIn(1000)), 1000);
    // 900 * 1.2 = 1080 is beyond the limit, so the last step is a shorter one.
    EXPECT_EQ(ClampZoom(ZoomStepIn(900)), 1000);
    EXPECT_EQ(ClampZoom(ZoomStepOut(10)), 10);
    EXPECT_EQ(ClampZoom(ZoomStepOut(11)), 10);
    // A fitted zoom below the limit steps into the range.
    EXPECT_EQ(ClampZoom(ZoomStepIn(0)), 10);
    EXPECT_EQ(ClampZoom(ZoomStepIn(5)), 10);
}

// A smaller image is centred whatever offset it had: (301 - 100) / 2 = 100, rounded down. A larger
// one keeps its offset between client - scaled and 0, so with 500 in 300 the offset -250 becomes
// -200 and 25 becomes 0.
TEST(ImageZoom, PlacementCentresSmallAndClampsLargeImages) {
    struct {
        const char* name;
        int offset, scaled, client, placed;
    } cases[] = {
        {"smaller: centred", -50, 100, 301, 100},
        {"larger, inside the bounds", -30, 500, 300, -30},
        {"larger, left edge would show", 25, 500, 300, 0},
        {"larger, right edge would show", -250, 500, 300, -200},
        {"exactly the client: no centring", 17, 300, 300, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceOffset(c.offset, c.scaled, c.client), c.placed);
    }
}

// The image point (in image pixels) under the client centre.
double CentrePoint(int offset, int scaled, int length, int client) {
    return (client / 2 - offset) * static_cast<double>(length) / scaled;
}

// In the first case the centre lies 200 + 300 = 500 pixels into a scaled length of 1000. At 120 %
// that point is at 600, so the new offset is 200 - 600 = -400. Whole-pixel offsets make an exact
// match impossible in general, so one image pixel of difference is allowed.
TEST(ImageZoom, ZoomAroundTheCentreKeepsTheCentrePixel) {
    const int length = 1000, client = 400;
    struct { int offset, oldZoom, newZoom; } cases[] = {
        {-300, 100, 120}, {-300, 120, 100}, {0, 100, 1000}, {-777, 144, 172}, {-9000, 1000, 833},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.oldZoom << " -> " << c.newZoom);
        int oldScaled = ScaledLength(length, c.oldZoom), newScaled = ScaledLength(length, c.newZoom);
        int offset = ZoomAroundCentre(c.offset, newScaled, oldScaled, client);
        EXPECT_NEAR(CentrePoint(offset, newScaled, length, client),
                    CentrePoint(c.offset, oldScaled, length, client), 1.0);
    }
    // Nothing to keep when the old scaled length is zero (no paint yet).
    EXPECT_EQ(ZoomAroundCentre(-40, 500, 0, 400), -40);
}

TEST(ImageZoom, LayoutFollowsFitModeAndReturnsToItAtOneHundred) {
    // A default ImageLayout is in fit mode. The width decides: 400 / 800 gives 50 %, so the
    // picture is 400 x 100 with (300 - 100) / 2 = 100 above it.
    ImageLayout fitted = LayoutImage(ImageLayout(), 800, 200, 400, 300);
    EXPECT_TRUE(fitted.fit);
    EXPECT_EQ(fitted.zoom, 50);
    EXPECT_EQ(fitted.scaledWidth, 400);
    EXPECT_EQ(fitted.scaledHeight, 100);
    EXPECT_EQ(fitted.offsetX, 0);
    EXPECT_EQ(fitted.offsetY, 100);
    EXPECT_FALSE(fitted.pannable);

    // The image is 800 wide in a client of 400, so 100 % does not bring fit mode back. One
    // dimension beyond the client is enough to make it pannable, and each axis is placed by its
    // own rule.
    ImageLayout zoomed;
    zoomed.fit = false;
    zoomed.zoom = 100;
    zoomed.offsetX = 50;
    zoomed.offsetY = -500;
    zoomed = LayoutImage(zoomed, 800, 200, 400, 300);
    EXPECT_FALSE(zoomed.fit);
    EXPECT_TRUE(zoomed.pannable);
    EXPECT_EQ(zoomed.offsetX, 0);    // clamped
    EXPECT_EQ(zoomed.offsetY, 50);   // centred

    ImageLayout fits;
    fits.fit = false;
    fits.zoom = 100;
    fits = LayoutImage(fits, 300, 200, 400, 300);
    EXPECT_TRUE(fits.fit);
    // This image fits as well, but at 83 %. Returning to fit mode takes both a zoom of exactly 100
    // and an image that fits.
    ImageLayout smaller;
    smaller.fit = false;
    smaller.zoom = 83;
    smaller = LayoutImage(smaller, 300, 200, 400, 300);
    EXPECT_FALSE(smaller.fit);
}

TEST(ImageZoom, VisiblePartCoversTheClientWithTheImagesOwnPixels) {
    // Whole image visible: the whole source to the exact scaled rectangle.
    ImageLayout small = LayoutImage(ImageLayout(), 100, 50, 400, 300);
    VisiblePart all = VisiblePartOf(small, 100, 50, 400, 300);
    EXPECT_EQ(all.sourceLeft, 0);
    EXPECT_EQ(all.sourceRight, 100);
    EXPECT_EQ(all.sourceBottom, 50);
    EXPECT_EQ(all.destLeft, 150);
    EXPECT_EQ(all.destRight, 250);
    EXPECT_EQ(all.destTop, 125);

    // 1000 % of a 1000-pixel image shifted by -4995: pixels 499 to 540 are visible.
    ImageLayout zoomed;
    zoomed.fit = false;
    zoomed.zoom = 1000;
    zoomed.offsetX = -4995;
    zoomed.offsetY = 0;
    // The offset lies within the bounds, 400 - 10000 = -9600 to 0, so the layout leaves -4995 as
    // it is.
    zoomed = LayoutImage(zoomed, 1000, 1000, 400, 300);
    VisiblePart part = VisiblePartOf(zoomed, 1000, 1000, 400, 300);
    // The source range is widened to whole pixels: 4995 / 10 = 499.5 goes down to 499 and 5395 /
    // 10 = 539.5 up to 540, which is exclusive. The destination then reaches past the client by
    // the same parts, from -4995 + 4990 = -5 to -4995 + 5400 = 405.
    EXPECT_EQ(part.sourceLeft, 499);
    EXPECT_EQ(part.sourceRight, 540);
    EXPECT_EQ(part.destLeft, -5);
    EXPECT_EQ(part.destRight, 405);
    EXPECT_EQ(part.sourceTop, 0);
    EXPECT_EQ(part.sourceBottom, 30);
    EXPECT_EQ(part.destBottom, 300);

    // An empty picture must give an empty source part and not divide by its zero size.
    EXPECT_EQ(VisiblePartOf(LayoutImage(ImageLayout(), 0, 0, 400, 300), 0, 0, 400, 300).sourceRight, 0);
}

}  // namespace
