// Hostile XPS packages: outlines nested one level deeper per entry, markup
// nested tens of thousands deep, parts larger than the reading limit. Each
// loads in bounded time and memory and shows what it can.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "XpsBuilder.h"
#include "TvPdfViewer/engine/DocToCItem.h"
#include "TvPdfViewer/engine/XpsEngine.h"

namespace {

std::unique_ptr<XpsEngine> LoadXpsParts(const std::vector<XpsPart>& parts) {
    std::string bytes = ZipParts(parts);
    IStream* stream = bytes.empty() ? nullptr : NewStreamOnBytes(bytes);
    if (!stream)
        return nullptr;
    XpsEngine* engine = CreateXpsEngine(stream);
    stream->Release();
    return std::unique_ptr<XpsEngine>(engine);
}

std::string Entry(int level, const std::string& title, const std::string& target = "T0") {
    return "<OutlineEntry OutlineLevel=\"" + std::to_string(level) + "\" OutlineTarget=\"../FixedDocument.fdoc#" +
           target + "\" Description=\"" + title + "\"/>";
}

// "a(b c) d": titles, children in brackets.
std::wstring Shape(const DocToCItem* item) {
    std::wstring shape;
    for (; item; item = item->next) {
        shape += item->title;
        if (item->child)
            shape += L"(" + Shape(item->child) + L")";
        if (item->next)
            shape += L" ";
    }
    return shape;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * n);
    for (int i = 0; i < n; i++)
        out += s;
    return out;
}

const char RED_TRIANGLE[] = "<Path Fill=\"#FFFF0000\" Data=\"M 100,100 L 200,100 200,200 Z\"/>";

}  // namespace

// A greater level than the entry before makes a child (however much
// greater); any other level continues the list of the last entry at that
// level, or at the deepest level there is.
TEST(XpsOutline, EntriesArePlacedByTheirLevels) {
    struct Case {
        std::vector<int> levels;  // of the entries a, b, c, ...
        std::wstring shape;
    };
    const Case cases[] = {
        {{1, 2, 3, 2, 1}, L"a(b(c) d) e"},
        {{1, 3, 2}, L"a(b c)"},
        {{1, 5, 9, 1}, L"a(b(c)) d"},
        {{2, 1, 1}, L"a b c"},
        {{1, 0, -4, 2}, L"a b c(d)"},
        {{1, 2, 3, 3, 2, 4}, L"a(b(c d) e(f))"},
    };
    for (const Case& c : cases) {
        std::string entries;
        for (size_t i = 0; i < c.levels.size(); i++)
            entries += Entry(c.levels[i], std::string(1, static_cast<char>('a' + i)));
        SCOPED_TRACE(entries);
        auto engine = LoadXpsParts(OutlinedXpsParts(SquarePage("400", "300"), 1, entries));
        ASSERT_TRUE(engine);
        ASSERT_TRUE(engine->HasOutline());
        DocToCItem* toc = engine->BuildOutline();
        EXPECT_EQ(c.shape, Shape(toc));
        delete toc;
    }
}

// Tens of thousands of entries, each one level deeper than the one before
// and each to a target of its own: read in one pass (the reading once
// searched the tree from its root and the target list from its start for
// every entry, and recursed as deep as the tree), cut at the depth limit.
TEST(XpsOutline, DeepOutlineIsCutAtTheLimitAndItsTargetsResolve) {
    const int count = 30000;
    std::string entries;
    for (int i = 0; i < count; i++)
        entries += Entry(i + 1, "E" + std::to_string(i), "T" + std::to_string(i));
    auto engine = LoadXpsParts(OutlinedXpsParts(SquarePage("400", "300"), count, entries));
    ASSERT_TRUE(engine);
    DocToCItem* toc = engine->BuildOutline();
    ASSERT_TRUE(toc);
    int depth = 0;
    for (const DocToCItem* item = toc; item; item = item->child) {
        depth++;
        EXPECT_EQ(nullptr, item->next);
        EXPECT_EQ(1, item->pageNo) << depth;
        EXPECT_EQ(depth, item->id);
    }
    EXPECT_EQ(MAX_OUTLINE_DEPTH, depth);
    delete toc;
}

// Pages nested 20,000 deep through alternate content, canvases and visual
// brushes, and a resource dictionary that names itself: each draws what lies
// above the nesting limit (the red triangle beside the nesting) and gives
// its text and links, without running out of stack.
TEST(XpsHostile, DeeplyNestedPagesDrawWhatTheyCan) {
    const int deep = 20000;
    const std::string visual =
        "<Path Data=\"M 0,0 L 50,0 50,50 Z\"><Path.Fill><VisualBrush Viewbox=\"0,0,50,50\" "
        "ViewboxUnits=\"Absolute\" Viewport=\"0,0,50,50\" ViewportUnits=\"Absolute\" "
        "Visual=\"{StaticResource V}\"/></Path.Fill></Path>";
    struct Case {
        const char* what;
        std::string body;
        std::vector<XpsPart> extra;
    };
    const Case cases[] = {
        {"alternate content",
         Repeat("<mc:AlternateContent><mc:Fallback>", deep) + RED_TRIANGLE + Repeat("</mc:Fallback></mc:AlternateContent>", deep),
         {}},
        {"canvases", Repeat("<Canvas>", deep) + RED_TRIANGLE + Repeat("</Canvas>", deep), {}},
        {"canvases with resources and links",
         Repeat("<Canvas FixedPage.NavigateUri=\"http://example.com/\"><Canvas.Resources><ResourceDictionary>"
                "<SolidColorBrush x:Key=\"B\" Color=\"#FF00FF00\"/></ResourceDictionary></Canvas.Resources>",
                deep) +
             RED_TRIANGLE + Repeat("</Canvas>", deep),
         {}},
        {"a visual brush drawing itself",
         "<Canvas><Canvas.Resources><ResourceDictionary><Canvas x:Key=\"V\">" + visual +
             "</Canvas></ResourceDictionary></Canvas.Resources>" + visual + "</Canvas>",
         {}},
        {"a resource dictionary naming itself",
         "<Canvas><Canvas.Resources><ResourceDictionary Source=\"/Resources/self.dict\"/></Canvas.Resources>"
         "</Canvas>",
         {{"Resources/self.dict",
           "<ResourceDictionary xmlns=\"http://schemas.microsoft.com/xps/2005/06\" Source=\"/Resources/self.dict\"/>"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<XpsPart> parts = PagesXpsParts({PageMarkup(400, 300, RED_TRIANGLE + c.body)});
        for (const XpsPart& part : c.extra)
            parts.push_back(part);
        auto engine = LoadXpsParts(parts);
        ASSERT_TRUE(engine);
        Image page = RenderWithEngine(engine.get(), 1, 1.0f, 0);
        ASSERT_EQ(400, page.w);
        EXPECT_EQ(0xFF0000u, page.At(190, 110));
        free(engine->PageText(1, L"\n"));
        DeletePageElements(engine->PageElements(1));
        delete engine->ElementAt(1, PointD(150, 110));
    }
}

// The package's own parts nested as deep: what lies below the nesting limit
// is not searched, the pages listed above it are there.
TEST(XpsHostile, DeeplyNestedFixedDocumentListsItsPages) {
    std::vector<XpsPart> parts = PagesXpsParts({SquarePage("400", "300"), SquarePage("400", "300")});
    const std::string page2 = "<PageContent Source=\"Pages/2.fpage\"/>";
    parts[3].data = "<FixedDocument xmlns=\"http://schemas.microsoft.com/xps/2005/06\">"
                    "<PageContent Source=\"Pages/1.fpage\"/>" +
                    Repeat("<Canvas>", 20000) + page2 + Repeat("</Canvas>", 20000) + "</FixedDocument>";
    auto engine = LoadXpsParts(parts);
    ASSERT_TRUE(engine);
    EXPECT_EQ(1, engine->PageCount());
    EXPECT_GT(InkPixels(RenderWithEngine(engine.get(), 1, 1.0f, 0)), 2000u);
}

// Twenty thousand pages, each a part of its own: every page's size is read
// from its part, found by name among all the parts (each lookup once compared
// the name with every part in turn).
TEST(XpsHostile, ManyPartsAreFoundByName) {
    const int pages = 20000;
    std::vector<std::string> markup;
    for (int i = 0; i < pages; i++)
        markup.push_back(SquarePage(std::to_string(100 + i % 7), "300"));
    auto engine = LoadXpsParts(PagesXpsParts(markup));
    ASSERT_TRUE(engine);
    ASSERT_EQ(pages, engine->PageCount());
    for (int i = 0; i < pages; i++)
        ASSERT_EQ(RectD(0, 0, 100 + i % 7, 300), engine->PageBounds(i + 1)) << i + 1;
    EXPECT_GT(InkPixels(RenderWithEngine(engine.get(), pages, 1.0f, 0)), 2000u);
}

// A package listing more pages than the page maximum is refused, as a PDF
// document is.
TEST(XpsHostile, PackagesAboveThePageMaximumAreRefused) {
    std::vector<XpsPart> parts = PagesXpsParts({SquarePage("400", "300")});
    std::string listing = "<FixedDocument xmlns=\"http://schemas.microsoft.com/xps/2005/06\">";
    listing.reserve(static_cast<size_t>(MAX_PAGE_COUNT) * 32);
    for (int i = 0; i <= MAX_PAGE_COUNT; i++)
        listing += "<PageContent Source=\"p" + std::to_string(i) + "\"/>";
    parts[3].data = listing + "</FixedDocument>";
    EXPECT_FALSE(LoadXpsParts(parts));
}

// A page part that inflates beyond the reading limit is not read: the page
// is a page error, the others draw.
TEST(XpsHostile, PartsAboveTheLimitAreNotRead) {
    const size_t tooLarge = (size_t(128) << 20) + 1;
    std::string huge = PageMarkup(400, 300, std::string(RED_TRIANGLE) + std::string(tooLarge, ' '));
    auto engine = LoadXpsParts(PagesXpsParts({SquarePage("400", "300"), huge}));
    ASSERT_TRUE(engine);
    EXPECT_EQ(2, engine->PageCount());
    EXPECT_GT(InkPixels(RenderWithEngine(engine.get(), 1, 1.0f, 0)), 2000u);
    PageBitmap* bmp = engine->RenderPageBitmap(2, 1.0f, 0);
    EXPECT_EQ(nullptr, bmp);
    delete bmp;
}
