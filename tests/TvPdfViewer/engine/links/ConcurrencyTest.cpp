// Destinations asked from several threads while pages load and render.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "LinkDocuments.h"
#include "LinkTestUtil.h"
#include "TvPdfViewer/engine/PdfEngine.h"
#include "TvPdfViewer/engine/EngineTestUtil.h"

namespace {

// Walks siblings in the loop and recurses only for children, so the stack grows with the tree's
// depth and not its length. The collected pointers still belong to the items: the outline has to
// outlive each use of `out`.
void CollectDestinations(DocToCItem* item, std::vector<PageDestination*>* out) {
    for (; item; item = item->next) {
        if (item->Destination())
            out->push_back(item->Destination());
        CollectDestinations(item->child, out);
    }
}

bool SameFacts(const DestFacts& a, const DestFacts& b) {
    return a.kind == b.kind && a.page == b.page && SameRect(a.rect, b.rect) && a.value == b.value;
}

TEST(Concurrency, DestinationsFromManyThreadsWhilePagesRender) {
    auto engine = LoadPdf(OutlinePdf());
    ASSERT_TRUE(engine);
    std::unique_ptr<DocToCItem> toc(engine->BuildOutline());
    ASSERT_TRUE(toc);
    std::vector<PageDestination*> dests;
    CollectDestinations(toc.get(), &dests);
    // The reference answers are read before a second thread exists, so they can't be affected by
    // what the test provokes.
    std::vector<DestFacts> expected;
    for (PageDestination* dest : dests)
        expected.push_back(FactsOf(dest));

    // The threads only count differences; the one check after the joins reports them.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; t++) {
        threads.emplace_back([&] {
            for (int round = 0; round < 100; round++) {
                for (size_t i = 0; i < dests.size(); i++) {
                    if (!SameFacts(expected[i], FactsOf(dests[i])))
                        mismatches++;
                }
            }
        });
    }
    // Rendering and element loading run on this thread while the three readers are busy. The
    // quarter zoom keeps the bitmaps small.
    for (int round = 0; round < 3; round++) {
        for (int pageNo = 1; pageNo <= engine->PageCount(); pageNo++) {
            delete engine->RenderPageBitmap(pageNo, 0.25f, 0);
            ElementList elements(engine->PageElements(pageNo));
            EXPECT_TRUE(elements);
        }
    }
    // The threads use `dests`, `expected` and the outline by reference, so they must end before
    // those go out of scope.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, mismatches.load());
}

}  // namespace
