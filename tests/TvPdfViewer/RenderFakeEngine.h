// A document engine for the render cache tests: pages of given boxes whose
// bitmaps are filled with one colour that tells page and zoom apart, and
// hooks to hold the render thread inside a render, to fail renders and to
// run out of memory.
#pragma once
#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

#include "TvPdfViewer/model/FakeEngine.h"

// The colour every bitmap of that page rendered at that zoom is filled with.
COLORREF FakePageColour(int pageNo, float zoom);

struct RenderCall {
    int pageNo;
    float zoom;
    int rotation;
    RectD pageRect;
};

class RenderFakeEngine : public FakeEngine {
public:
    explicit RenderFakeEngine(std::vector<FakePage> pages);
    ~RenderFakeEngine() override;

    PageBitmap* RenderPageBitmap(int pageNo, float zoom, int rotation, RectD* pageRect, RenderPurpose purpose,
                                 RenderCookie* cookie) override;
    void CompletePage(int pageNo, RenderCookie* cookie) override;
    bool PageIsSingleImage(int pageNo) override { return singleImagePages.count(pageNo) > 0; }

    // While closed, renders wait inside the engine (open at construction),
    // or until their cookie is aborted.
    void CloseGate() { ResetEvent(gate); }
    void OpenGate() { SetEvent(gate); }
    // Renders that have entered the engine.
    int CallCount();
    std::vector<RenderCall> Calls();
    // Bitmaps made by this engine that still exist.
    int LiveBitmaps();
    // Pages completed by the render thread when idle.
    std::vector<int> CompletedPages();
    // Renders that gave up because their cookie was aborted.
    int AbortedCount() { return aborted; }

    // Pages that render to nothing; pages that are one image.
    std::set<int> failingPages;
    std::set<int> singleImagePages;
    // Bitmaps of more pixels than this come back without a bitmap handle
    // (out of memory); 0: never.
    long long memoryLimitPixels = 0;

private:
    HANDLE gate;
    std::mutex mutex;
    std::vector<RenderCall> calls;
    std::vector<int> completed;
    std::atomic<int> aborted{0};
    std::vector<HBITMAP> made;
};
