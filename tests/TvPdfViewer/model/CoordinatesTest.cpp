// Conversions between the viewport and page units, and what lies under a
// point: pages, elements, content and text.
#include "ModelTestFixture.h"

#include <cstdlib>

TEST_F(ModelTest, PageCornersLandInTheirPixels) {
    // The Continuous_100_0 layout: page 1 at (240, 2), page 5 at (240, 878).
    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), 100);
    // A point goes to the pixel whose span [x - 1, x) holds it: the page's
    // top-left corner (0, 300 in page units, y growing upwards) lies at
    // (240, 2) exactly and so in pixel (241, 3).
    EXPECT_EQ(PointI(241, 3), dm->PageToScreen(1, PointD(0, 300)));
    EXPECT_EQ(RectI(241, 3, 200, 300), dm->PageToScreen(1, RectD(0, 0, 200, 300)));
    // Page 5's box starts at (50, 100): its top-left corner is (50, 400).
    EXPECT_EQ(PointI(241, 879), dm->PageToScreen(5, PointD(50, 400)));
    EXPECT_EQ(PointI(), dm->PageToScreen(6, PointD(0, 0))) << "no such page";
}

TEST_F(ModelTest, PixelToPageAndBackIsTheSamePixel) {
    for (int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        Show(MixedPages(), DisplayMode::ContinuousFacing, SizeI(700, 500), 150, rotation);
        dm->ShowPage(5);
        for (int n : {3, 5}) {
            const RectI& onScreen = dm->PageInfoFor(n)->pageOnScreen;
            for (PointI pt : {PointI(onScreen.x + 1, onScreen.y + 1), PointI(onScreen.x + 37, onScreen.y + 11)}) {
                PointD inPage = dm->ScreenToPage(pt, n);
                EXPECT_EQ(pt, dm->PageToScreen(n, inPage)) << "page " << n;
            }
        }
    }
}

TEST_F(ModelTest, PagesUnderAndNearAPoint) {
    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), 100);
    // Page 1 is on screen at (240, 2) - (440, 302), page 2 at (190, 306) -
    // (490, 506); the edges belong to the page.
    EXPECT_EQ(1, dm->PageAtPoint(PointI(240, 2)));
    EXPECT_EQ(1, dm->PageAtPoint(PointI(440, 302)));
    EXPECT_EQ(2, dm->PageAtPoint(PointI(490, 306)));
    EXPECT_EQ(-1, dm->PageAtPoint(PointI(300, 304)));
    EXPECT_EQ(-1, dm->PageAtPoint(PointI(100, 100)));
    // Between the pages: page 2's centre (340, 406) is nearer than page 1's
    // (340, 152). Left of page 1: its centre is the nearest.
    EXPECT_EQ(2, dm->NearestPage(PointI(300, 304)));
    EXPECT_EQ(1, dm->NearestPage(PointI(10, 100)));
    EXPECT_EQ(dm->ScreenToPage(PointI(300, 304), 2).y, dm->ScreenToPage(PointI(300, 304), -1).y);
}

TEST_F(ModelTest, ElementsAreLookedUpInPageUnits) {
    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), 100);
    EXPECT_EQ(nullptr, dm->ElementAtPoint(PointI(241, 3)));
    EXPECT_EQ(1, engine->elementPage);
    // The middle of pixel (241, 3) is half a unit into the page's corner.
    EXPECT_DOUBLE_EQ(0.5, engine->elementPoint.x);
    EXPECT_DOUBLE_EQ(299.5, engine->elementPoint.y);
    engine->elementPage = 0;
    dm->ElementAtPoint(PointI(100, 100));
    EXPECT_EQ(0, engine->elementPage) << "no page there, nothing asked";
}

TEST_F(ModelTest, ContentOriginFollowsTheRotation) {
    // Content from (20, 50) to (180, 250) of a 200 x 300 page at 200 %: its
    // margins are 20 left and right, 50 top and bottom; turned clockwise the
    // page's left margin comes on top.
    FakePage page = Page(200, 300);
    page.content = RectD(20, 50, 160, 200);
    struct Case {
        int rotation;
        PointI origin;
    } cases[] = {{0, PointI(40, 100)}, {90, PointI(100, 40)}, {180, PointI(40, 100)}, {270, PointI(100, 40)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        Show({page}, DisplayMode::SinglePage, SizeI(700, 500), 200, c.rotation);
        EXPECT_EQ(c.origin, dm->ContentOrigin(1));
    }
}

TEST_F(ModelTest, TextInARectangle) {
    // Three lines "ab", "cd", "ef" of 10-unit boxes at y 0, 20 and 40, and an
    // empty line before the last.
    FakePage page = Page(200, 300);
    page.text = L"ab\r\ncd\r\n\r\nef\r\n";
    RectI none;
    page.charBoxes = {RectI(0, 0, 10, 10),  RectI(10, 0, 10, 10),  none, none, RectI(0, 20, 10, 10),
                      RectI(10, 20, 10, 10), none, none, none, none, RectI(0, 40, 10, 10),  RectI(10, 40, 10, 10),
                      none, none};
    Show({page, Page(200, 300)}, DisplayMode::Continuous, SizeI(700, 500), 100);
    struct Case {
        RectD rect;
        const wchar_t* text;
    } cases[] = {
        // x up to 12 holds 20 % of b, d and f: left out; y from 5 holds half of a.
        {RectD(0, 5, 12, 40), L"a\r\nc\r\ne\r\n"},
        // 30 % is enough.
        {RectD(0, 0, 13, 50), L"ab\r\ncd\r\nef\r\n"},
        // No line break before the first line in the rectangle.
        {RectD(0, 15, 20, 10), L"cd\r\n"},
        {RectD(100, 100, 10, 10), L""},
    };
    for (const Case& c : cases) {
        wchar_t* text = dm->TextInRect(1, c.rect);
        ASSERT_NE(nullptr, text);
        EXPECT_STREQ(c.text, text);
        free(text);
    }
    EXPECT_EQ(nullptr, dm->TextInRect(2, RectD(0, 0, 100, 100))) << "a page without text";
    EXPECT_EQ(nullptr, dm->TextInRect(3, RectD(0, 0, 100, 100)));
}
