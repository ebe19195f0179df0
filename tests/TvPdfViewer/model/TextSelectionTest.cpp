// Selecting text from glyph to glyph over pages whose character boxes are
// known exactly, and which pages' text a selection makes the engine extract.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FakeEngine.h"
#include "ModelTestFixture.h"
#include "TvPdfViewer/model/TextSelection.h"
#include "support/MessagePump.h"

namespace {

// Two lines of two glyphs and their separators, 10 x 10 units each, on a
// 200 x 100 page (y grows upwards). On page 1 the first glyph is 12 wide
// and reaches into the second, as kerned glyphs do.
//   index  0    1    2   3    4    5
//   page 1 a    b    \n  c    d    \n
//   page 2 e    f    \n  g    h    \n
FakePage TwoLines(const wchar_t* text, int firstWidth = 10) {
    FakePage page = Page(200, 100);
    page.text = text;
    page.charBoxes = {RectI(10, 80, firstWidth, 10), RectI(20, 80, 10, 10), RectI(),
                      RectI(10, 60, 10, 10),         RectI(20, 60, 10, 10), RectI()};
    return page;
}

std::vector<FakePage> ThreePages() {
    // Page 3 has no text the engine can give.
    return {TwoLines(L"ab\ncd\n", 12), TwoLines(L"ef\ngh\n"), Page(200, 100)};
}

std::vector<RectI> Rects(const TextSelection& ts) {
    return std::vector<RectI>(ts.result.rects, ts.result.rects + ts.result.len);
}
std::vector<int> RectPages(const TextSelection& ts) {
    return std::vector<int>(ts.result.pages, ts.result.pages + ts.result.len);
}

std::wstring Selected(TextSelection& ts) {
    WCHAR* text = ts.SelectedText(L"\r\n");
    std::wstring s = text ? text : L"(none)";
    free(text);
    return s;
}

// Waits (with a deadline) until the background fetches the selection asked
// for have arrived and the selection is rebuilt with them.
bool WaitUntilComplete(TextSelection& ts) {
    return testsupport::PumpUntil(
        [&ts] {
            ts.Refresh();
            return !ts.Incomplete();
        },
        testsupport::PUMP_DEADLINE_MS, testsupport::PumpedMessages::None);
}

}  // namespace

TEST(TextSelection, TheClosestGlyphIsThePositionBeforeOrAfterTheNearestBox) {
    FakeEngine engine(ThreePages());
    TextSelection ts(&engine);
    struct Case {
        const char* name;
        int page;
        double x, y;
        int expected;
    } cases[] = {
        {"left of the first glyph: before it", 1, 2, 85, 0},
        {"left half of the first glyph (centre 16)", 1, 14, 85, 0},
        {"right half of the first glyph: after it", 1, 18, 85, 1},
        {"right half of the line's last glyph", 1, 27, 85, 2},
        {"far right of the first line: its end", 1, 120, 86, 2},
        {"left half of the second line's last glyph", 1, 22, 65, 4},
        {"below everything, right: the page's end", 1, 190, 5, 5},
        {"a page without text", 3, 20, 80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ts.ClosestGlyph(c.page, c.x, c.y), c.expected);
    }
    // On a glyph's box, next to it, and on a page without text.
    EXPECT_TRUE(ts.PointOnGlyph(1, 25, 85));
    EXPECT_FALSE(ts.PointOnGlyph(1, 60, 85));
    EXPECT_FALSE(ts.PointOnGlyph(3, 20, 80));
}

TEST(TextSelection, AGlyphRangeGivesOneRectangleAndOneStringPerLine) {
    FakeEngine engine(ThreePages());
    struct Case {
        const char* name;
        int anchorPage, anchorGlyph, focusPage, focusGlyph;
        std::vector<int> pages;
        std::vector<RectI> rects;
        std::wstring text;
    } cases[] = {
        // b, separator, c: one rectangle per line, "\r\n" between them.
        {"across a line break", 1, 1, 1, 4, {1, 1}, {RectI(20, 80, 10, 10), RectI(10, 60, 10, 10)}, L"b\r\nc"},
        {"the same backwards", 1, 4, 1, 1, {1, 1}, {RectI(20, 80, 10, 10), RectI(10, 60, 10, 10)}, L"b\r\nc"},
        // Ending before d, whose left edge (20) lies inside the whole first
        // line: only the last line stops there.
        {"a whole line and into the next", 1, 0, 1, 4, {1, 1}, {RectI(10, 80, 20, 10), RectI(10, 60, 10, 10)},
         L"ab\r\nc"},
        // a alone: its box (10..22) is cut where b begins.
        {"a glyph kerned into the next", 1, 0, 1, 1, {1}, {RectI(10, 80, 10, 10)}, L"a"},
        {"across a page break", 1, 3, 2, 2, {1, 2}, {RectI(10, 60, 20, 10), RectI(10, 80, 20, 10)}, L"cd\r\nef"},
        {"the same from the later page", 2, 2, 1, 3, {1, 2}, {RectI(10, 60, 20, 10), RectI(10, 80, 20, 10)},
         L"cd\r\nef"},
        // From the end of page 1 (-1) over the page without text.
        {"from a page's end over a page without text", 1, -1, 3, 0, {2, 2},
         {RectI(10, 80, 20, 10), RectI(10, 60, 20, 10)}, L"ef\r\ngh"},
        {"nothing between two equal ends", 2, 1, 2, 1, {}, {}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextSelection ts(&engine);
        ts.StartAt(c.anchorPage, c.anchorGlyph);
        ts.ExtendTo(c.focusPage, c.focusGlyph);
        EXPECT_EQ(RectPages(ts), c.pages);
        EXPECT_EQ(Rects(ts), c.rects);
        EXPECT_EQ(Selected(ts), c.text);
        EXPECT_FALSE(ts.Incomplete());
    }
    // Without an anchor nothing is selected; Reset empties the rectangles.
    TextSelection ts(&engine);
    ts.ExtendTo(1, 4);
    EXPECT_EQ(ts.result.len, 0);
    ts.StartAt(1, 0);
    ts.ExtendTo(2, 6);
    EXPECT_EQ(ts.result.len, 4);
    ts.Reset();
    EXPECT_EQ(ts.result.len, 0);
}

TEST(TextSelection, SelectingOnAThousandPagesExtractsOnlyThePagesTouched) {
    std::vector<FakePage> pages(1000, TwoLines(L"ab\ncd\n"));
    FakeEngine engine(pages);
    std::atomic<int> arrivals{0};
    {
        TextSelection ts(&engine);
        ts.NotifyWhenLoaded([](void* user) { ++*static_cast<std::atomic<int>*>(user); }, &arrivals);
        // A drag from the second line of page 500 to the first of page 501,
        // made the way the viewer makes it: by points, never waiting.
        ts.StartAtPoint(500, 12, 65);
        ts.ExtendToPoint(501, 28, 85);
        ASSERT_TRUE(WaitUntilComplete(ts));
        EXPECT_EQ(RectPages(ts), (std::vector<int>{500, 501}));
        // Before c (12 < 15) to after b (28 > 25).
        EXPECT_EQ(Selected(ts), L"cd\r\nab");
        EXPECT_GE(arrivals.load(), 1);
        std::vector<int> asked = engine.TextPagesAsked();
        EXPECT_EQ(std::set<int>(asked.begin(), asked.end()), (std::set<int>{500, 501}));
        // Each page once, however often the selection is rebuilt.
        EXPECT_EQ(asked.size(), 2u);

        // Dragging on back to page 499 adds that page only.
        ts.ExtendToPoint(499, 28, 85);
        ASSERT_TRUE(WaitUntilComplete(ts));
        EXPECT_EQ(RectPages(ts), (std::vector<int>{499, 500}));
        asked = engine.TextPagesAsked();
        EXPECT_EQ(std::set<int>(asked.begin(), asked.end()), (std::set<int>{499, 500, 501}));
    }
    // The object is gone: nothing is fetched for it afterwards.
    EXPECT_EQ(engine.TextPagesAsked().size(), 3u);
}

TEST(TextSelection, TextIsReadOnAnotherThreadWhileTheOwnerSelects) {
    std::vector<FakePage> pages(40, TwoLines(L"ab\ncd\n"));
    FakeEngine engine(pages);
    TextSelection ts(&engine);
    // The owner's selection asks for all 40 pages in the background...
    ts.StartAt(1, 0);
    ts.ExtendTo(40, 5, false);
    TextRange range;
    ASSERT_TRUE(ts.Range(&range));
    std::wstring fromThread;
    std::thread reader([&] {
        WCHAR* text = ts.TextOfRange(range, L"\n");
        fromThread = text ? text : L"";
        free(text);
    });
    // ...while another thread reads the range, and the owner asks again.
    for (int n = 1; n <= 40; n++)
        ts.RequestPage(n, true);
    reader.join();
    std::wstring expected;
    for (int n = 1; n <= 40; n++)
        expected += n == 1 ? L"ab\ncd" : L"\nab\ncd";
    EXPECT_EQ(fromThread, expected);
    std::vector<int> asked = engine.TextPagesAsked();
    EXPECT_EQ(asked.size(), 40u) << "every page extracted exactly once";
}
