// A render cache of its own with a display model over a RenderFakeEngine,
// wired the way the viewer wires them, and helpers to wait for the render
// thread and to paint into memory.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "PixelBuffer.h"
#include "RenderFakeEngine.h"
#include "support/MessagePump.h"
#include "TvPdfViewer/render/RenderCache.h"

// The viewer's side of the model: asks the cache for pages, releases the
// model's bitmaps, counts repaints (from the render thread).
class CacheCallback : public DisplayModelCallback {
public:
    RenderCache* cache = nullptr;
    DisplayModel* dm = nullptr;
    // Off: the model's page requests do not reach the cache, so that a test
    // decides what is queued.
    bool forwardRequests = true;
    // Repaints asked for by the render thread (the model asks too, on the
    // UI thread, whenever the view changes).
    std::atomic<int> repaints{0};
    DWORD uiThread = GetCurrentThreadId();

    WCHAR* AskPassword(const WCHAR*, const unsigned char*, unsigned char*, bool*) override { return nullptr; }
    void RepaintCanvas() override {
        if (GetCurrentThreadId() != uiThread)
            repaints++;
    }
    void CurrentPageChanged(int) override {}
    void DocumentSizeChanged(SizeL) override {}
    void PageNeedsRendering(int pageNo) override {
        if (forwardRequests && cache && dm)
            cache->RequestPage(dm, pageNo, this);
    }
    // With the fake engine's 72 units per inch: scale 1 at zoom 100.
    int ScreenDpi() override { return 72; }
    void ReleaseModel(DisplayModel* model) override {
        cache->CancelFor(model);
        cache->Evict(model, -1, nullptr);
    }
};

class CacheTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the cache (before any model exists).
    void UseTileLimit(SizeI tileLimit);
    // A model over `pages` laid out and shown the viewer's way; with
    // forwardRequests off nothing is queued by it.
    void Show(std::vector<FakePage> pages, DisplayMode mode, SizeI window, float zoom, bool forwardRequests = true);
    // Destroys the model (the cache lets go of it first).
    void CloseModel();

    // Polls (without pumping) until cond holds; false after the deadline.
    template <typename Condition>
    static bool WaitFor(Condition cond) {
        return testsupport::PumpUntil(cond, testsupport::PUMP_DEADLINE_MS, testsupport::PumpedMessages::None);
    }
    bool WaitIdle() {
        return WaitFor([this] { return cache->Idle(); });
    }
    // Paints every visible page into the target as the viewer does; returns
    // the largest delay of PaintPage.
    UINT PaintVisible(PixelBuffer& target);
    // The page's visible part in viewport pixels.
    RectI VisiblePart(int pageNo) const;
    std::vector<CacheEntry> EntriesOfPage(int pageNo);

    std::unique_ptr<RenderCache> cache;
    CacheCallback callback;
    std::unique_ptr<DisplayModel> dm;
    // Owned by dm.
    RenderFakeEngine* engine = nullptr;
};
