// Finding text page by page over pages whose text and character boxes are
// known: where matches start and end, in both directions, what counts as a
// match, cancelling, and which pages' text a search makes the engine extract.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FakeEngine.h"
#include "TvPdfViewer/model/TextSearch.h"

namespace {

// A page with the given text; every character but a line break has a box of
// its own (10 x 10 units, one row per line).
FakePage TextPage(const std::wstring& text) {
    FakePage page = Page(600, 400);
    page.text = text;
    int col = 0, row = 0;
    for (wchar_t c : text) {
        if (c == L'\n') {
            page.charBoxes.push_back(RectI());
            col = 0;
            row++;
        } else {
            page.charBoxes.push_back(RectI(10 + 10 * col++, 380 - 12 * row, 10, 10));
        }
    }
    return page;
}

// Where a match lies: page and glyph range [from, to).
struct Match {
    int page, from, to;
    bool operator==(const Match& o) const { return page == o.page && from == o.from && to == o.to; }
};

std::ostream& operator<<(std::ostream& os, const Match& m) {
    return os << "page " << m.page << " [" << m.from << ", " << m.to << ")";
}

Match Found(const TextSearch& ts) {
    TextSelectionEnds e = ts.Ends();
    return Match{e.anchorPage, e.anchorGlyph, e.focusGlyph};
}

// Every match of a query in order, by one search and then searching again.
std::vector<Match> AllMatches(TextSearch& ts, const wchar_t* query, bool forward, int fromPage) {
    std::vector<Match> found;
    ts.SetForward(forward);
    for (TextSearch* r = ts.SearchFrom(fromPage, query, nullptr); r && found.size() < 20; r = ts.SearchAgain(nullptr))
        found.push_back(Found(ts));
    return found;
}

// Three pages; "apple" on pages 1 and 3 (twice on page 1, once in a longer
// word), "Apple" upper case on page 3.
//               0         1         2
//               0123456789012345678901234
const wchar_t* PAGE1 = L"apple pie\nand pineapple\n";
const wchar_t* PAGE2 = L"no fruit here\n";
const wchar_t* PAGE3 = L"An Apple a day\n";

class SearchDoc : public ::testing::Test {
protected:
    FakeEngine engine{{TextPage(PAGE1), TextPage(PAGE2), TextPage(PAGE3)}};
    TextSearch ts{&engine};
};

class CountingTracker : public SearchTracker {
public:
    explicit CountingTracker(int stopAt = 0) : stopAt(stopAt) {}
    bool ReportProgress(int current, int total) override {
        reported.push_back(current);
        lastTotal = total;
        return current != stopAt;
    }
    std::vector<int> reported;
    int lastTotal = 0;
    int stopAt;
};

}  // namespace

TEST_F(SearchDoc, ForwardAndBackwardFindEveryMatchInOrderThenNothing) {
    std::vector<Match> forward = {{1, 0, 5}, {1, 18, 23}, {3, 3, 8}};
    EXPECT_EQ(forward, AllMatches(ts, L"apple", true, 1));
    EXPECT_EQ(4, ts.SearchPage()) << "past the last page once nothing is left";
    EXPECT_TRUE(ts.result.len == 0 || Found(ts) == forward.back());

    TextSearch back(&engine);
    std::vector<Match> backward(forward.rbegin(), forward.rend());
    EXPECT_EQ(backward, AllMatches(back, L"apple", false, 3));
    EXPECT_EQ(0, back.SearchPage());

    // From the middle, forwards finds only what lies after it.
    TextSearch middle(&engine);
    EXPECT_EQ(std::vector<Match>{forward.back()}, AllMatches(middle, L"APPLE", true, 2));
}

TEST_F(SearchDoc, TheMatchIsSelectedAsLineRectangles) {
    ASSERT_TRUE(ts.SearchFrom(1, L"pie and", nullptr));
    EXPECT_EQ((Match{1, 6, 13}), Found(ts));
    // "pie" on the first line, "and" on the second.
    ASSERT_EQ(2, ts.result.len);
    EXPECT_EQ(RectI(70, 380, 30, 10), ts.result.rects[0]);
    EXPECT_EQ(RectI(10, 368, 30, 10), ts.result.rects[1]);
}

TEST_F(SearchDoc, TurningRoundAfterAMatchDoesNotFindItAgain) {
    ts.SetForward(true);
    ASSERT_TRUE(ts.SearchFrom(1, L"apple", nullptr));
    ASSERT_TRUE(ts.SearchAgain(nullptr));
    EXPECT_EQ((Match{1, 18, 23}), Found(ts));
    ts.SetForward(false);
    ASSERT_TRUE(ts.SearchAgain(nullptr));
    EXPECT_EQ((Match{1, 0, 5}), Found(ts));
    ts.SetForward(true);
    ASSERT_TRUE(ts.SearchAgain(nullptr));
    EXPECT_EQ((Match{1, 18, 23}), Found(ts));
}

TEST(TextSearch, WhatMatches) {
    struct Case {
        const char* name;
        std::wstring text;
        const wchar_t* query;
        int from, to;  // -1: no match
    } cases[] = {
        {"upper-case query, lower-case text", L"say hello\n", L"HELLO", 4, 9},
        {"leading spaces of the query are ignored", L"say hello\n", L"   hello", 4, 9},
        {"one trailing space: whole words only", L"pineapple apple\n", L"apple ", 10, 15},
        {"whole word not found inside a word", L"pineapples\n", L"apple ", -1, -1},
        {"two trailing spaces: anywhere", L"pineapples\n", L"apple  ", 4, 9},
        {"a space matches several", L"a    b\n", L"a b", 0, 6},
        {"a space matches a line break", L"end of a\nline\n", L"a line", 7, 13},
        {"a word broken over two lines", L"the sample\ntext\n", L"sample text", 4, 15},
        {"a comma without the space after it", L"x, y\n", L"x,y", 0, 4},
        {"space after a comma is optional in the query too", L"x,y\n", L"x, y", 0, 3},
        {"letters need the space between them", L"ab\n", L"a b", -1, -1},
        {"Chinese", L"关于全文搜索的说明\n", L"全文搜索", 2, 6},
        {"Chinese split over two lines", L"关于全文\n搜索的说明\n", L"全文搜索", 2, 7},
        {"Chinese with a space in the query", L"全文搜索\n", L"全文 搜索", 0, 4},
        {"whitespace after the match is not part of it", L"下载 文件\n", L"下载", 0, 2},
        {"not found", L"nothing to see\n", L"absent", -1, -1},
        {"the query longer than the text", L"ab\n", L"abc", -1, -1},
    };
    for (const Case& c : cases) {
        FakeEngine engine({TextPage(c.text)});
        TextSearch ts(&engine);
        TextSearch* r = ts.SearchFrom(1, c.query, nullptr);
        if (c.from < 0) {
            EXPECT_EQ(nullptr, r) << c.name;
            EXPECT_EQ(0, ts.result.len) << c.name;
        } else {
            EXPECT_EQ(&ts, r) << c.name;
            EXPECT_EQ((Match{1, c.from, c.to}), Found(ts)) << c.name;
        }
    }
}

TEST(TextSearch, AMatchOfCharactersWithoutBoxesIsSkipped) {
    FakePage page = TextPage(L"xx yy xx\n");
    page.charBoxes[0] = page.charBoxes[1] = RectI();
    FakeEngine engine({page});
    TextSearch ts(&engine);
    ASSERT_TRUE(ts.SearchFrom(1, L"xx", nullptr));
    EXPECT_EQ((Match{1, 6, 8}), Found(ts));
}

TEST_F(SearchDoc, ProgressIsReportedPerPageAndAFalseAnswerStopsTheSearch) {
    CountingTracker all;
    EXPECT_EQ(nullptr, ts.SearchFrom(1, L"absent", &all));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), all.reported);
    EXPECT_EQ(3, all.lastTotal);

    TextSearch cancelled(&engine);
    CountingTracker stop(2);
    EXPECT_EQ(nullptr, cancelled.SearchFrom(1, L"day", &stop));
    EXPECT_EQ((std::vector<int>{1, 2}), stop.reported);
    // Page 3 was neither read nor marked: the same query later still finds it.
    ASSERT_TRUE(cancelled.SearchFrom(3, L"day", nullptr));
    EXPECT_EQ((Match{3, 11, 14}), Found(cancelled));
}

TEST_F(SearchDoc, ASecondSearchDoesNotExtractThePagesAgain) {
    EXPECT_EQ(nullptr, ts.SearchFrom(1, L"absent", nullptr));
    EXPECT_EQ(3, ts.Extractions());
    size_t asked = engine.TextPagesAsked().size();
    EXPECT_EQ(nullptr, ts.SearchFrom(1, L"missing too", nullptr));
    EXPECT_EQ(3, ts.Extractions());
    EXPECT_EQ(asked, engine.TextPagesAsked().size());
    EXPECT_EQ(wcslen(PAGE1) + wcslen(PAGE2) + wcslen(PAGE3), ts.CachedChars());
}

TEST_F(SearchDoc, TheTextCacheStaysWithinItsBudget) {
    // Room for about one page: the least recently searched pages go.
    TextSearch small(&engine, 30);
    EXPECT_EQ(nullptr, small.SearchFrom(1, L"absent", nullptr));
    EXPECT_LE(small.CachedChars(), 30u);
    EXPECT_GT(small.CachedChars(), 0u);
    // Still correct when pages must be extracted again.
    EXPECT_EQ((std::vector<Match>{{1, 0, 5}, {1, 18, 23}, {3, 3, 8}}), AllMatches(small, L"apple", true, 1));
    EXPECT_LE(small.CachedChars(), 30u);
}
