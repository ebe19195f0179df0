// What the render thread renders, in which order, and what it leaves out.
#include <atomic>
#include <thread>

#include "CacheFixture.h"

namespace {

// Twelve small pages that all fit the view, so that none is dropped as
// scrolled away.
std::vector<FakePage> SmallPages(int count) { return std::vector<FakePage>(count, Page(50, 50)); }

std::vector<int> RenderedPages(RenderFakeEngine* engine) {
    std::vector<int> pages;
    for (const RenderCall& call : engine->Calls())
        pages.push_back(call.pageNo);
    return pages;
}

}  // namespace

TEST_F(CacheTest, NewestRequestIsRenderedFirstAndTheNinthDropsTheOldest) {
    Show(SmallPages(12), DisplayMode::Continuous, SizeI(400, 1000), 100, false);
    engine->CloseGate();
    cache->RequestPage(dm.get(), 1, &callback);
    ASSERT_TRUE(WaitFor([this] { return engine->CallCount() == 1; }));

    // Page 1 is being rendered; nine more wait in a queue of eight.
    for (int n = 2; n <= 10; n++)
        cache->RequestPage(dm.get(), n, &callback);
    std::vector<int> queued;
    for (const RenderRequest& req : cache->QueuedRequests())
        queued.push_back(req.pageNo);
    EXPECT_EQ(queued, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10}));

    engine->OpenGate();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(RenderedPages(engine), (std::vector<int>{1, 10, 9, 8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(cache->CachedCount(), 9);
    EXPECT_EQ(callback.repaints, 9);
}

TEST_F(CacheTest, CachedPageIsNotRequestedAgainUntilTheZoomChanges) {
    Show(SmallPages(1), DisplayMode::Continuous, SizeI(400, 400), 100);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(engine->CallCount(), 1);

    cache->RequestPage(dm.get(), 1, &callback);
    EXPECT_TRUE(cache->QueuedRequests().empty());
    EXPECT_EQ(engine->CallCount(), 1);

    dm->SetZoom(200);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(engine->CallCount(), 2);
    EXPECT_FLOAT_EQ(engine->Calls()[1].zoom, 2.0f);
    // The bitmap of the old zoom gave way to the new one.
    std::vector<CacheEntry> entries = EntriesOfPage(1);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FLOAT_EQ(entries[0].zoom, 2.0f);
}

TEST_F(CacheTest, ZoomChangeDuringRenderAbortsItAndRendersAtTheNewZoom) {
    Show(SmallPages(1), DisplayMode::Continuous, SizeI(400, 400), 100, false);
    engine->CloseGate();
    cache->RequestPage(dm.get(), 1, &callback);
    ASSERT_TRUE(WaitFor([this] { return engine->CallCount() == 1; }));

    callback.forwardRequests = true;
    dm->SetZoom(150);
    engine->OpenGate();
    ASSERT_TRUE(WaitIdle());

    ASSERT_EQ(engine->CallCount(), 2);
    EXPECT_FLOAT_EQ(engine->Calls()[1].zoom, 1.5f);
    // The render at the old zoom was thrown away, not stored.
    std::vector<CacheEntry> entries = EntriesOfPage(1);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FLOAT_EQ(entries[0].zoom, 1.5f);
    EXPECT_EQ(callback.repaints, 1);
}

TEST_F(CacheTest, RequestsForPagesScrolledAwayAreDroppedUnrendered) {
    // Forty pages one below the other; the view shows the first few.
    Show(std::vector<FakePage>(40, Page(100, 100)), DisplayMode::Continuous, SizeI(300, 300), 100, false);
    engine->CloseGate();
    cache->RequestPage(dm.get(), 1, &callback);
    ASSERT_TRUE(WaitFor([this] { return engine->CallCount() == 1; }));
    cache->RequestPage(dm.get(), 2, &callback);
    cache->RequestPage(dm.get(), 3, &callback);

    dm->SetScrollY(dm->PageInfoFor(30)->pos.y);
    cache->RequestPage(dm.get(), 30, &callback);
    engine->OpenGate();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(RenderedPages(engine), (std::vector<int>{1, 30}));
}

TEST_F(CacheTest, CancelForWaitsForTheRenderAndKeepsNothingOfIt) {
    Show(SmallPages(3), DisplayMode::Continuous, SizeI(400, 400), 100, false);
    engine->CloseGate();
    cache->RequestPage(dm.get(), 1, &callback);
    cache->RequestPage(dm.get(), 2, &callback);
    ASSERT_TRUE(WaitFor([this] { return engine->CallCount() == 1; }));

    // Let the engine finish from another thread once the cancel has begun.
    std::atomic<bool> cancelling{false};
    std::thread release([this, &cancelling] {
        WaitFor([&cancelling] { return cancelling.load(); });
        engine->OpenGate();
    });
    cancelling = true;
    cache->CancelFor(dm.get());
    release.join();

    EXPECT_TRUE(cache->Idle());
    EXPECT_EQ(cache->CachedCount(), 0);
    EXPECT_EQ(engine->CallCount(), 1);
    EXPECT_EQ(callback.repaints, 0);
}

TEST_F(CacheTest, ClosingAModelWhileItsPageRendersNeitherHangsNorKeepsBitmaps) {
    Show(SmallPages(3), DisplayMode::Continuous, SizeI(400, 400), 100, false);
    engine->CloseGate();
    cache->RequestPage(dm.get(), 1, &callback);
    cache->RequestPage(dm.get(), 2, &callback);
    ASSERT_TRUE(WaitFor([this] { return engine->CallCount() == 1; }));
    RenderFakeEngine* held = engine;
    std::atomic<bool> closing{false};
    std::thread release([held, &closing] {
        WaitFor([&closing] { return closing.load(); });
        held->OpenGate();
    });
    closing = true;
    CloseModel();
    release.join();
    EXPECT_TRUE(cache->Idle());
    EXPECT_EQ(cache->CachedCount(), 0);
}

// Closing must not wait for a long render to end: the engine is told to stop
// through the request's cookie.
TEST_F(CacheTest, CancelForStopsTheRenderInsteadOfWaitingForIt) {
    Show(SmallPages(2), DisplayMode::Continuous, SizeI(400, 400), 100, false);
    engine->CloseGate();
    cache->RequestPage(dm.get(), 1, &callback);
    ASSERT_TRUE(WaitFor([this] { return engine->CallCount() == 1; }));

    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread cancel([this, done] {
        cache->CancelFor(dm.get());
        SetEvent(done);
    });
    // The gate stays closed: only the cookie can end the render.
    bool returned = WaitForSingleObject(done, 10000) == WAIT_OBJECT_0;
    engine->OpenGate();
    cancel.join();
    CloseHandle(done);
    EXPECT_TRUE(returned) << "CancelFor waited for the held render";
    EXPECT_EQ(engine->AbortedCount(), 1);
    EXPECT_TRUE(cache->Idle());
    EXPECT_EQ(cache->CachedCount(), 0);
}

// With nothing else to do the render thread completes the page it rendered
// last (a recording and its links, in a real engine); pages still queued
// come first.
TEST_F(CacheTest, IdleRenderThreadCompletesTheLastRenderedPage) {
    Show(SmallPages(3), DisplayMode::Continuous, SizeI(400, 400), 100, false);
    engine->CloseGate();
    cache->RequestPage(dm.get(), 1, &callback);
    ASSERT_TRUE(WaitFor([this] { return engine->CallCount() == 1; }));
    cache->RequestPage(dm.get(), 2, &callback);
    engine->OpenGate();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(RenderedPages(engine), (std::vector<int>{1, 2}));
    EXPECT_EQ(engine->CompletedPages(), (std::vector<int>{2}));
}
