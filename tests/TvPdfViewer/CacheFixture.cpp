/*
 * Gives a test one render cache and at most one display model, joined by a shared callback. Show
 * replaces the model over a fresh fake engine, PaintVisible then paints its visible pages, and
 * CloseModel takes it down. The callback's pointers are set before loading, because the model
 * calls back while it is laid out.
 */
#include "CacheFixture.h"

#include <algorithm>

void CacheTest::SetUp() { UseTileLimit(SizeI(1000, 800)); }

void CacheTest::TearDown() {
    // A render held in the engine must be let go, or closing would wait.
    if (engine)
        engine->OpenGate();
    CloseModel();
    // Last, because ReleaseModel in the callback uses the cache without checking its pointer.
    cache.reset();
}

void CacheTest::UseTileLimit(SizeI tileLimit) {
    cache = std::make_unique<RenderCache>(tileLimit);
    callback.cache = cache.get();
}

void CacheTest::Show(std::vector<FakePage> pages, DisplayMode mode, SizeI window, float zoom,
                     bool forwardRequests) {
    CloseModel();
    engine = new RenderFakeEngine(std::move(pages));
    dm = std::make_unique<DisplayModel>(&callback);
    dm->SetScrollbarSize(SizeI(20, 20));
    callback.dm = dm.get();
    callback.forwardRequests = forwardRequests;
    ASSERT_TRUE(dm->Load(engine, 1));
    ASSERT_TRUE(dm->SetInitialView(mode, window));
    dm->Layout(zoom, 0);
    dm->RestoreViewPosition(ViewPosition(1, -1, -1));
}

void CacheTest::CloseModel() {
    dm.reset();
    callback.dm = nullptr;
    engine = nullptr;
}

UINT CacheTest::PaintVisible(PixelBuffer& target) {
    UINT worst = 0;
    for (int n = 1; n <= dm->PageCount(); n++) {
        const PageInfo* info = dm->PageInfoFor(n);
        if (!info->shown || info->visibleRatio == 0)
            continue;
        UINT delay = cache->PaintPage(target.Dc(), VisiblePart(n), dm.get(), n, info, &callback);
        worst = std::max(worst, delay);
    }
    return worst;
}

RectI CacheTest::VisiblePart(int pageNo) const {
    SizeI viewport = dm->ViewportSize();
    // A page from y -100 to 300 in a viewport 800 high gives the part from 0 to 300.
    return dm->PageInfoFor(pageNo)->pageOnScreen.Intersect(RectI(0, 0, viewport.dx, viewport.dy));
}

std::vector<CacheEntry> CacheTest::EntriesOfPage(int pageNo) {
    std::vector<CacheEntry> found;
    for (const CacheEntry& e : cache->CachedEntries()) {
        if (e.dm == dm.get() && e.pageNo == pageNo)
            found.push_back(e);
    }
    return found;
}
