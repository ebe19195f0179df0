// A real, long document: a TeX package manual from a Debian documentation
// package (prepared by fetch-fixtures.sh), with an outline of hundreds of
// entries, page labels and thousands of links.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>

#include "LinkTestUtil.h"
#include "TvPdfViewer/engine/PdfEngine.h"
#include "TvPdfViewer/engine/EngineTestUtil.h"

namespace {

// Returns null both when the fixture has no path and when the engine can't be created, so callers
// have to test the result before using it.
std::unique_ptr<PdfEngine> LoadManual() {
    std::wstring path = FixturePath(L"source2e.pdf");
    if (path.empty())
        return nullptr;
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<PdfEngine> engine(CreatePdfEngineFromFile(path.c_str(), nullptr));
    // Waiting inside the timed stretch makes the printed time include the measuring of page sizes,
    // not just the opening of the file.
    if (engine)
        engine->WaitForPageSizes(30000);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    printf("[ source2e ] loaded in %.1f ms (page sizes measured)\n", ms);
    return engine;
}

// One instance is passed by pointer through the whole recursion, so the counts and lastId carry on
// from one level to the next. As lastId starts at 0, the first entry must have id 1.
struct ToCStats {
    int entries = 0;
    int maxDepth = 0;
    int lastId = 0;
    bool idsInOrder = true;
    std::vector<std::wstring> problems;
};

// Visits an entry, then its children, then its next sibling, so ids have to follow reading order:
// A is 1, its child B is 2 and A's sibling C is 3. Siblings are looped over and only children
// recurse, which ties the stack depth to the outline's nesting and not to its length.
void Walk(DocToCItem* item, int depth, int pageCount, ToCStats* stats) {
    for (; item; item = item->next) {
        stats->entries++;
        stats->maxDepth = std::max(stats->maxDepth, depth);
        stats->idsInOrder = stats->idsInOrder && item->id == stats->lastId + 1;
        stats->lastId = item->id;
        PageDestination* dest = item->Destination();
        // An entry without a destination gets a text that can't equal "ScrollTo", so the check
        // below lists it as a problem without touching the null pointer.
        std::string kind = dest ? KindText(dest->DestinationKind()) : "<no destination>";
        int destPage = dest ? dest->DestinationPage() : 0;
        if (kind != "ScrollTo" || item->pageNo < 1 || item->pageNo > pageCount || destPage != item->pageNo)
            stats->problems.push_back(item->title);
        Walk(item->child, depth + 1, pageCount, stats);
    }
}

TEST(RealDocument, WholeOutlineWithValidDestinations) {
    auto engine = LoadManual();
    // FAIL() also returns from the test, so a missing fixture counts as a failure and the null
    // engine is not used below.
    if (!engine)
        FAIL() << "source2e.pdf is missing: the set-up test (fetch-fixtures.sh) did not prepare it";
    ASSERT_GT(engine->PageCount(), 1000);
    ASSERT_TRUE(engine->HasOutline());
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<DocToCItem> toc(engine->BuildOutline());
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(toc);
    ToCStats stats;
    Walk(toc.get(), 1, engine->PageCount(), &stats);
    printf("[ source2e ] %d pages, %d outline entries, depth %d, BuildOutline %.1f ms\n", engine->PageCount(),
           stats.entries, stats.maxDepth, ms);
    // These are lower bounds, not the exact figures of one edition of the manual; the checks on
    // ids and destinations cover every entry.
    EXPECT_GE(stats.entries, 300);
    EXPECT_GE(stats.maxDepth, 2);
    EXPECT_TRUE(stats.idsInOrder);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(stats.problems.empty()) << stats.problems.size() << " entries without a valid page, the first "
                                        << testing::PrintToString(stats.problems.front());
}

// The labels are unique and every one leads back to its page; the
// properties decode the UTF-16 title.
TEST(RealDocument, LabelsAndProperties) {
    auto engine = LoadManual();
    if (!engine)
        FAIL() << "source2e.pdf is missing: the set-up test (fetch-fixtures.sh) did not prepare it";
    ASSERT_TRUE(engine->HasPageLabels());
    std::set<std::wstring> seen;
    // Mismatches are added up and checked once after the loop, so a broken lookup gives one
    // failure and not one for each of the manual's pages.
    int mismatches = 0;
    for (int pageNo = 1; pageNo <= engine->PageCount(); pageNo++) {
        std::wstring label = Take(engine->PageLabel(pageNo));
        EXPECT_TRUE(seen.insert(label).second) << "duplicate label " << testing::PrintToString(label);
        if (engine->PageNumberForLabel(label.c_str()) != pageNo)
            mismatches++;
    }
    EXPECT_EQ(0, mismatches);
    // The first label is a roman numeral, so the lookup above can't succeed by merely reading
    // labels as page numbers.
    EXPECT_EQ(L"i", Take(engine->PageLabel(1)));
    std::wstring title = Take(engine->DocumentProperty("Title"));
    // PDFDocEncoding has no Greek epsilon, so finding U+03B5 shows that the title was decoded as
    // UTF-16.
    EXPECT_NE(std::wstring::npos, title.find(L"LaTeX2\u03B5")) << testing::PrintToString(title);
    std::wstring version = Take(engine->DocumentProperty("PdfVersion"));
    EXPECT_EQ(3u, version.size());
    EXPECT_EQ(L'1', version[0]);
}

// The links of the first pages (the table of contents and the index of
// changes) lead to pages that exist.
TEST(RealDocument, LinksOfTheFirstPagesLeadToExistingPages) {
    auto engine = LoadManual();
    if (!engine)
        FAIL() << "source2e.pdf is missing: the set-up test (fetch-fixtures.sh) did not prepare it";
    int links = 0, invalid = 0;
    for (int pageNo = 1; pageNo <= 12; pageNo++) {
        // Elements are listed only after the page is loaded; a page never loaded gives an empty
        // list, and its links would go uncounted.
        ASSERT_TRUE(engine->PreloadPage(pageNo));
        ElementList elements(engine->PageElements(pageNo));
        ASSERT_TRUE(elements);
        for (PageElement* el : *elements) {
            PageDestination* dest = el->AsDestination();
            if (!dest || KindText(dest->DestinationKind()) != "ScrollTo")
                continue;
            links++;
            int target = dest->DestinationPage();
            if (target < 1 || target > engine->PageCount())
                invalid++;
        }
    }
    printf("[ source2e ] %d go-to links on pages 1 to 12\n", links);
    // Without this minimum, the check for invalid targets would also pass if no links were found
    // at all.
    EXPECT_GT(links, 100);
    EXPECT_EQ(0, invalid);
}

}  // namespace
