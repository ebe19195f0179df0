// The table of contents: outline items and embedded files, and damaged
// outlines.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "LinkDocuments.h"
#include "LinkTestUtil.h"
#include "StructuredPdf.h"
#include "TvPdfViewer/engine/PdfEngine.h"
#include "TvPdfViewer/engine/EngineTestUtil.h"

namespace {

// `depth` counts from 1. A `destPage` of -1 means the item has no destination object, while 0
// means there is one that leads to no page.
struct ToCLine {
    std::wstring title;
    int depth;
    int pageNo;
    bool open;
    int id;
    std::string kind;
    int destPage;
};

// The tree depth first, as lines.
std::vector<ToCLine> Flatten(DocToCItem* first) {
    std::vector<ToCLine> lines;
    // A std::function, so that the lambda can call itself by name. Siblings are looped over and
    // only children recurse, which keeps the stack shallow for the list of 20000 siblings below.
    std::function<void(DocToCItem*, int)> walk = [&](DocToCItem* item, int depth) {
        for (; item; item = item->next) {
            PageDestination* dest = item->Destination();
            lines.push_back({item->title, depth, item->pageNo, item->open, item->id,
                             dest ? KindText(dest->DestinationKind()) : "<no destination>",
                             dest ? dest->DestinationPage() : -1});
            walk(item->child, depth + 1);
        }
    };
    walk(first, 1);
    return lines;
}

TEST(Outline, TreeOfTheOutlineFollowedByTheEmbeddedFiles) {
    auto engine = LoadPdf(OutlinePdf());
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->HasOutline());
    std::unique_ptr<DocToCItem> toc(engine->BuildOutline());
    ASSERT_TRUE(toc);
    const std::vector<ToCLine> expected = {
        {L"\u7B2C\u4E00\u7AE0 Introduction", 1, 1, true, 1, "ScrollTo", 1},
        {L"Motivation", 2, 2, true, 2, "ScrollTo", 2},
        {L"Caf\u00E9 \u2014 notes", 3, 3, true, 3, "ScrollTo", 3},
        {L"Website", 3, 0, true, 4, "LaunchURL", 0},
        {L"Closed section", 2, 4, false, 5, "ScrollTo", 4},
        {L"Hidden", 3, 5, true, 6, "ScrollTo", 5},
        {L"Appendix", 1, 0, true, 7, "LastPage", 0},
        {L"", 1, 0, true, 8, "<none>", 0},
        {L"Broken", 1, 0, true, 9, "ScrollTo", 0},
        {L"notes.txt", 1, 0, true, 10, "LaunchEmbedded", 0},
        {L"inner.pdf", 1, 0, true, 11, "LaunchEmbedded", 0},
    };
    std::vector<ToCLine> lines = Flatten(toc.get());
    // Stops the test on a different length, because the loop indexes both lists.
    ASSERT_EQ(expected.size(), lines.size());
    for (size_t i = 0; i < expected.size(); i++) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(expected[i].title, lines[i].title);
        EXPECT_EQ(expected[i].depth, lines[i].depth);
        EXPECT_EQ(expected[i].pageNo, lines[i].pageNo);
        EXPECT_EQ(expected[i].open, lines[i].open);
        EXPECT_EQ(expected[i].id, lines[i].id);
        EXPECT_EQ(expected[i].kind, lines[i].kind);
        EXPECT_EQ(expected[i].destPage, lines[i].destPage);
    }
    // Where the entries lead, beyond their page.
    DocToCItem* hidden = toc->child->next->child;
    ASSERT_NE(nullptr, hidden);
    RectD r = hidden->Destination()->DestinationRect();
    // /FitH gives only a top position, 400 here, so the other three fields stay unset.
    EXPECT_TRUE(SameRect(RectD(DEST_UNSET, 400, DEST_UNSET, DEST_UNSET), r)) << RectText(r);
    DocToCItem* website = toc->child->child->next;
    EXPECT_EQ(L"http://example.com/", Take(website->Destination()->DestinationValue()));
}

TEST(Outline, DocumentWithoutOutline) {
    // The catalog is built without /Outlines. The answer is then a null outline, not an empty one.
    StructuredPdf pdf(1);
    auto engine = LoadPdf(pdf.Build());
    ASSERT_TRUE(engine);
    EXPECT_FALSE(engine->HasOutline());
    EXPECT_EQ(nullptr, engine->BuildOutline());
}

// Outline items numbered in a chain: `links` says what each item's /Next
// and /First are (item numbers as indices, -1 for none).
struct ItemLinks {
    int next, first;
};

// Numbers are reserved for all items before one is written, so a link may go forward, back or to
// the item itself. `items` must not be empty, since the root points at the first. /Parent, /Last
// and /Count are left out: the items hang together by /First and /Next alone.
std::string OutlineOfItems(const std::vector<ItemLinks>& items) {
    StructuredPdf pdf(1);
    int root = pdf.Reserve();
    std::vector<int> nums;
    for (size_t i = 0; i < items.size(); i++)
        nums.push_back(pdf.Reserve());
    for (size_t i = 0; i < items.size(); i++) {
        std::string body = "<< /Title (item " + std::to_string(i) + ") /Dest [" + pdf.Page(1) + " /Fit]";
        if (items[i].next >= 0)
            body += " /Next " + Ref(nums[items[i].next]);
        if (items[i].first >= 0)
            body += " /First " + Ref(nums[items[i].first]);
        pdf.Set(nums[i], body + " >>");
    }
    pdf.Set(root, "<< /Type /Outlines /First " + Ref(nums[0]) + " >>");
    return pdf.Build("/Outlines " + Ref(root));
}

// Gives 0 for no lines, as depths start at 1.
size_t MaxDepth(const std::vector<ToCLine>& lines) {
    size_t depth = 0;
    for (const ToCLine& line : lines)
        depth = std::max(depth, static_cast<size_t>(line.depth));
    return depth;
}

// Cycles end where an item comes round again; absurd depth is cut; a very
// long sibling list is read whole and freed without deep recursion.
TEST(Outline, DamagedOutlinesEnd) {
    // `entries` and `depth` are what is expected of the tree as read, not of the items written.
    struct Case {
        const char* name;
        std::vector<ItemLinks> items;
        size_t entries;
        size_t depth;
    };
    // In `deep` each item is the only child of the one before; in `wide` each is the next sibling.
    // The last of either ends the chain with -1.
    std::vector<ItemLinks> deep, wide;
    for (int i = 0; i < 5000; i++)
        deep.push_back({-1, i + 1 < 5000 ? i + 1 : -1});
    for (int i = 0; i < 20000; i++)
        wide.push_back({i + 1 < 20000 ? i + 1 : -1, -1});
    // In the second case item 0 has sibling 1 and child 2, and 2 names 0 as its child. Item 0 has
    // been read by then, so the tree is 0 with child 2, then 1: three entries, depth 2. The 5000
    // levels have one item each, so a cut at depth 50 also leaves 50 entries.
    const Case cases[] = {
        {"siblings in a ring", {{1, -1}, {2, -1}, {0, -1}}, 3, 1},
        {"a child pointing at its parent", {{1, 2}, {-1, -1}, {-1, 0}}, 3, 2},
        {"an item that is its own child", {{-1, 0}}, 1, 1},
        {"5000 levels", deep, 50, 50},
        {"20000 siblings", wide, 20000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = LoadPdf(OutlineOfItems(c.items));
        ASSERT_TRUE(engine);
        std::unique_ptr<DocToCItem> toc(engine->BuildOutline());
        ASSERT_TRUE(toc);
        std::vector<ToCLine> lines = Flatten(toc.get());
        EXPECT_EQ(c.entries, lines.size());
        EXPECT_EQ(c.depth, MaxDepth(lines));
        // Each item was written with a destination on page 1, so what survives the damage must
        // still lead there.
        for (const ToCLine& line : lines)
            EXPECT_EQ(1, line.pageNo);
    }
}

}  // namespace
