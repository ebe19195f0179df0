#include "BenchViewer.h"

#include <psapi.h>

#include <algorithm>

namespace bench {

BenchViewer::BenchViewer(BaseEngine* engine, SizeI window, float zoom) : cache(std::make_unique<RenderCache>()) {
    dm = std::make_unique<DisplayModel>(this);
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, window.dx, window.dy);
    ReleaseDC(nullptr, screen);
    if (!dc || !bitmap) {
        delete engine;
        return;
    }
    oldBitmap = SelectObject(dc, bitmap);
    if (!dm->Load(engine, 1) || !dm->SetInitialView(DisplayMode::Continuous, window))
        return;
    dm->Layout(zoom, 0);
    dm->RestoreViewPosition(ViewPosition(1, -1, -1));
    ready = true;
}

BenchViewer::~BenchViewer() {
    // The model lets the cache go of it (ReleaseModel) before the cache stops.
    dm.reset();
    cache.reset();
    if (dc) {
        if (oldBitmap)
            SelectObject(dc, oldBitmap);
        DeleteDC(dc);
    }
    if (bitmap)
        DeleteObject(bitmap);
}

void BenchViewer::PageNeedsRendering(int pageNo) {
    if (dm)
        cache->RequestPage(dm.get(), pageNo, this);
}

void BenchViewer::ReleaseModel(DisplayModel* model) {
    cache->CancelFor(model);
    cache->Evict(model, -1, nullptr);
}

UINT BenchViewer::PaintVisible() {
    UINT worst = 0;
    SizeI viewport = dm->ViewportSize();
    for (int n = 1; n <= dm->PageCount(); n++) {
        const PageInfo* info = dm->PageInfoFor(n);
        if (!info->shown || info->visibleRatio == 0)
            continue;
        RectI bounds = info->pageOnScreen.Intersect(RectI(0, 0, viewport.dx, viewport.dy));
        worst = std::max(worst, cache->PaintPage(dc, bounds, dm.get(), n, info, this));
    }
    return worst;
}

bool BenchViewer::PaintUntilComplete(DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        UINT delay = PaintVisible();
        if (delay == 0 || delay == DelayFailed)
            return true;
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(1);
    }
}

double CommittedMB() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        return 0;
    // Private bytes (Wine reports them here; PrivateUsage stays 0 under it).
    return static_cast<double>(counters.PagefileUsage) / (1024.0 * 1024.0);
}

}  // namespace bench
