// Several threads on one engine, and a copy printing on its own thread while
// the engine renders.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "EngineTestUtil.h"
#include "TestDocuments.h"

namespace {

// Renders some pages alone first, then compares them at a threshold of zero with the same pages
// rendered while a render thread, a print thread on a copy and a text thread run at once. The
// workers only count into atomics, and the totals are checked after the threads are joined. A
// second test destroys the engine and goes on using its copy. The sample is the fixture file when
// there is one, else twelve generated pages.
std::string RealOrGenerated() {
    std::wstring path = FixturePath(L"manual.pdf");
    return path.empty() ? NumberedPagesPdf(12) : ReadFileBytes(path);
}

TEST(EngineThreads, CopyRendersOnAnotherThreadWhileTheEngineRenders) {
    std::string pdf = RealOrGenerated();
    auto engine = LoadPdf(pdf);
    ASSERT_TRUE(engine);
    int pages = engine->PageCount() < 6 ? engine->PageCount() : 6;
    // Index 0 stays unused so that page numbers, which start at 1, index the vector directly.
    std::vector<Image> alone(pages + 1);
    for (int p = 1; p <= pages; p++)
        alone[p] = RenderWithEngine(engine.get(), p, 0.5f, 0);

    std::atomic<bool> stop(false);
    std::atomic<int> renderMismatches(0), renders(0);
    std::thread renderThread([&] {
        // The cap of 200 ends the loop even when stop comes late. With six pages, round 7 renders
        // page 1 + 7 % 6 = 2.
        for (int round = 0; !stop && round < 200; round++) {
            int p = 1 + round % pages;
            Image image = RenderWithEngine(engine.get(), p, 0.5f, 0);
            if (CompareImages(image, alone[p], 0).maxDiff != 0)
                renderMismatches++;
            renders++;
        }
    });
    // The print job's way: copy on this thread, use the copy on another.
    std::unique_ptr<BaseEngine> copy(engine->CreateCopy());
    ASSERT_TRUE(copy);
    std::atomic<int> copyMismatches(0);
    std::thread printThread([&] {
        for (int p = 1; p <= pages; p++) {
            if (CompareImages(RenderWithEngine(copy.get(), p, 0.5f, 0, nullptr, RenderPurpose::Print), alone[p], 0)
                    .maxDiff != 0)
                copyMismatches++;
            WCHAR* text = copy->PageText(p, L"\n");
            free(text);
        }
    });
    // The find thread's way: text of every page on a third thread.
    std::atomic<int> texts(0);
    std::thread findThread([&] {
        for (int p = 1; p <= engine->PageCount(); p++) {
            WCHAR* text = engine->PageText(p, L"\n");
            texts += text != nullptr;
            free(text);
        }
    });
    printThread.join();
    findThread.join();
    // Set only after the other two threads have finished, so that rendering overlaps their work
    // for as long as its rounds last.
    stop = true;
    renderThread.join();
    EXPECT_EQ(0, copyMismatches.load());
    EXPECT_EQ(0, renderMismatches.load());
    EXPECT_GT(renders.load(), 0);
    EXPECT_EQ(engine->PageCount(), texts.load());
    EXPECT_EQ(engine->PageCount(), copy->PageCount());
}

TEST(EngineThreads, CopyOutlivesTheEngineItCameFrom) {
    auto engine = LoadPdf(NumberedPagesPdf(2));
    ASSERT_TRUE(engine);
    Image before = RenderWithEngine(engine.get(), 2, 1.0f, 0);
    std::unique_ptr<BaseEngine> copy(engine->CreateCopy());
    ASSERT_TRUE(copy);
    // From here on the rendering and the file bytes must come from what the copy holds itself.
    engine.reset();
    EXPECT_EQ(0, CompareImages(before, RenderWithEngine(copy.get(), 2, 1.0f, 0), 0).maxDiff);
    size_t len = 0;
    unsigned char* data = copy->CopyFileData(&len);
    ASSERT_TRUE(data);
    EXPECT_EQ(NumberedPagesPdf(2), std::string(reinterpret_cast<char*>(data), len));
    free(data);
}

}  // namespace
