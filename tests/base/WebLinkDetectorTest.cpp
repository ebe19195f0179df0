#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TvPdfViewer/engine/WebLinkDetector.h"

namespace {

constexpr int CHAR_WIDTH = 6, LINE_HEIGHT = 10;

// One line of page text with its top-left corner in page space; every
// character gets a box of CHAR_WIDTH x LINE_HEIGHT.
struct TextLine {
    const WCHAR* text;
    int x, y;
};

// The text and boxes an engine hands to the detector: "\n" after every line,
// with an all-zero box.
struct PageText {
    explicit PageText(const std::vector<TextLine>& lines) {
        for (const TextLine& line : lines) {
            for (size_t i = 0; line.text[i]; i++) {
                text.push_back(line.text[i]);
                boxes.push_back(RectI(line.x + static_cast<int>(i) * CHAR_WIDTH, line.y, CHAR_WIDTH, LINE_HEIGHT));
            }
            text.push_back(L'\n');
            boxes.push_back(RectI());
        }
    }
    std::wstring text;
    std::vector<RectI> boxes;
};

// An expected entry: the address, and the part of which line shows it.
struct Found {
    const WCHAR* url;
    int line;
    const WCHAR* shown;
};

struct Case {
    const char* name;
    std::vector<TextLine> lines;
    std::vector<Found> found;
};

CornerRect RectOfShownPart(const TextLine& line, const WCHAR* shown) {
    const WCHAR* at = wcsstr(line.text, shown);
    int first = at ? static_cast<int>(at - line.text) : -1000;
    int count = static_cast<int>(wcslen(shown));
    CornerRect r;
    r.x0 = static_cast<float>(line.x + first * CHAR_WIDTH);
    r.y0 = static_cast<float>(line.y);
    r.x1 = static_cast<float>(line.x + (first + count) * CHAR_WIDTH);
    r.y1 = static_cast<float>(line.y + LINE_HEIGHT);
    return r;
}

const Case CASES[] = {
    {"address in running text", {{L"Visit http://example.com/page today", 0, 0}},
     {{L"http://example.com/page", 0, L"http://example.com/page"}}},
    {"secure address starting the text", {{L"https://example.org/a?b=c&d=e#f", 72, 500}},
     {{L"https://example.org/a?b=c&d=e#f", 0, L"https://example.org/a?b=c&d=e#f"}}},
    {"www address ending a sentence", {{L"See www.example.com.", 0, 0}},
     {{L"http://www.example.com", 0, L"www.example.com"}}},
    {"addresses separated by a comma",
     {{L"Mirrors: http://a.example.com, http://b.example.com", 0, 0}},
     {{L"http://a.example.com", 0, L"http://a.example.com"}, {L"http://b.example.com", 0, L"http://b.example.com"}}},
    {"address in parentheses", {{L"(www.example.com)", 0, 0}}, {{L"http://www.example.com", 0, L"www.example.com"}}},
    {"parentheses of the address itself", {{L"http://en.example.org/wiki/Set_(mathematics)", 0, 0}},
     {{L"http://en.example.org/wiki/Set_(mathematics)", 0, L"http://en.example.org/wiki/Set_(mathematics)"}}},
    {"mail address followed by an exclamation mark", {{L"Write to john.doe@mail.example.com!", 0, 0}},
     {{L"mailto:john.doe@mail.example.com", 0, L"john.doe@mail.example.com"}}},
    {"mailto written out", {{L"Contact: mailto:info@example.com.", 0, 0}},
     {{L"mailto:info@example.com", 0, L"mailto:info@example.com"}}},
    {"mail and web address on one line", {{L"a@b.com or www.c.org", 0, 0}},
     {{L"mailto:a@b.com", 0, L"a@b.com"}, {L"http://www.c.org", 0, L"www.c.org"}}},
    {"address broken over two lines",
     {{L"Manual: http://example.com/docs/", 0, 0}, {L"manual.html for details", 0, 10}},
     {{L"http://example.com/docs/manual.html", 0, L"http://example.com/docs/"},
      {L"http://example.com/docs/manual.html", 1, L"manual.html"}}},
    {"address broken over three lines",
     {{L"http://example.com/a-", 100, 0}, {L"very-long-", 100, 9}, {L"path/end. Next", 100, 18}},
     {{L"http://example.com/a-very-long-path/end", 0, L"http://example.com/a-"},
      {L"http://example.com/a-very-long-path/end", 1, L"very-long-"},
      {L"http://example.com/a-very-long-path/end", 2, L"path/end"}}},
    {"www address broken after a slash", {{L"at www.example.com/", 0, 0}, {L"page", 0, 10}},
     {{L"http://www.example.com/page", 0, L"www.example.com/"}, {L"http://www.example.com/page", 1, L"page"}}},
    {"next line with a gap above it", {{L"http://example.com/docs/", 0, 0}, {L"manual.html", 0, 15}},
     {{L"http://example.com/docs/", 0, L"http://example.com/docs/"}}},
    {"next line starting right of the break",
     {{L"http://example.com/docs/", 0, 0}, {L"manual.html", 24 * CHAR_WIDTH, 10}},
     {{L"http://example.com/docs/", 0, L"http://example.com/docs/"}}},
    {"break after a letter", {{L"http://example.com/docs", 0, 0}, {L"manual", 0, 10}},
     {{L"http://example.com/docs", 0, L"http://example.com/docs"}}},
    {"next line indented", {{L"http://example.com/", 0, 0}, {L" indented", 0, 10}},
     {{L"http://example.com/", 0, L"http://example.com/"}}},
    {"next line is an address of its own", {{L"http://a.example.com/", 0, 0}, {L"http://b.example.com", 0, 10}},
     {{L"http://a.example.com/", 0, L"http://a.example.com/"}, {L"http://b.example.com", 1, L"http://b.example.com"}}},
    {"text that only looks like addresses",
     {{L"http:/broken wwwexample.com www. ftp://x.org user at example dot com @home x@ 3.14 @ noon mailto:", 0, 0}},
     {}},
    {"www without a further dot", {{L"www.example here. Done", 0, 0}}, {}},
    {"address glued to a letter, digit or slash", {{L"xhttp://example.com 5www.example.com /www.example.com", 0, 0}},
     {}},
    {"Chinese text around an address", {{L"\x8bf7\x8bbf\x95ee http://example.cn/\x4e2d \x8c22\x8c22", 0, 0}},
     {{L"http://example.cn/\x4e2d", 0, L"http://example.cn/\x4e2d"}}},
};

TEST(WebLinkDetector, FindsAddressesAndTheirRectangles) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        PageText page(c.lines);
        std::unique_ptr<DetectedLinks> links(DetectLinks(page.text.c_str(), page.boxes.data()));
        ASSERT_NE(nullptr, links);
        ASSERT_EQ(c.found.size(), links->urls.Count());
        ASSERT_EQ(c.found.size(), links->rects.Count());
        for (size_t i = 0; i < c.found.size(); i++) {
            EXPECT_STREQ(c.found[i].url, links->urls.At(i)) << i;
            CornerRect expected = RectOfShownPart(c.lines[c.found[i].line], c.found[i].shown);
            const CornerRect& r = links->rects[i];
            EXPECT_EQ(expected.x0, r.x0) << i;
            EXPECT_EQ(expected.y0, r.y0) << i;
            EXPECT_EQ(expected.x1, r.x1) << i;
            EXPECT_EQ(expected.y1, r.y1) << i;
        }
    }
}

TEST(WebLinkDetector, LeavesTheCallersTextAlone) {
    PageText page({{L"see www.example.com/", 0, 0}, {L"path now", 0, 10}});
    std::wstring before = page.text;
    std::unique_ptr<DetectedLinks> links(DetectLinks(page.text.c_str(), page.boxes.data()));
    ASSERT_NE(nullptr, links);
    EXPECT_EQ(2u, links->urls.Count());
    EXPECT_EQ(before, page.text);
}

TEST(WebLinkDetector, EmptyAndMissingText) {
    RectI box;
    std::unique_ptr<DetectedLinks> links(DetectLinks(L"", &box));
    ASSERT_NE(nullptr, links);
    EXPECT_EQ(0u, links->urls.Count());
    EXPECT_EQ(nullptr, DetectLinks(nullptr, &box));
    EXPECT_EQ(nullptr, DetectLinks(L"www.example.com", nullptr));
}

TEST(WebLinkDetector, OverlapsNeedsAQuarterOfTheExistingLink) {
    const CornerRect existing = {0, 0, 100, 20};  // area 2000, a quarter is 500
    struct OverlapCase {
        CornerRect detected;
        bool overlaps;
    } cases[] = {
        {{0, 0, 100, 20}, true},
        {{0, 0, 25, 20}, true},        // exactly a quarter
        {{0, 0, 24, 20}, false},
        {{50, 10, 300, 300}, true},    // 50 x 10 = 500
        {{100, 0, 200, 20}, false},    // touching
        {{300, 300, 400, 400}, false},
        {{100, 20, 0, 0}, true},       // corners in any order
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(c.overlaps, Overlaps(existing, c.detected))
            << c.detected.x0 << "," << c.detected.y0 << "," << c.detected.x1 << "," << c.detected.y1;
    }
    // Measured against the existing link, not the detected one.
    EXPECT_FALSE(Overlaps({0, 0, 1000, 1000}, {0, 0, 100, 100}));
    EXPECT_TRUE(Overlaps({0, 0, 100, 100}, {0, 0, 1000, 1000}));
}

}  // namespace
