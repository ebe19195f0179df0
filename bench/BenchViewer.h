// A display model over an engine and a render cache of its own, wired the way
// the viewer wires them, painting into a memory bitmap the size of the
// window: what the UI thread does to show pages, without a window.
#pragma once
#include <windows.h>

#include <memory>

#include "TvPdfViewer/render/RenderCache.h"

namespace bench {

class BenchViewer : public DisplayModelCallback {
public:
    // Takes the engine over. Shows page 1 continuously at `zoom` (percent).
    BenchViewer(BaseEngine* engine, SizeI window, float zoom);
    ~BenchViewer() override;
    BenchViewer(const BenchViewer&) = delete;
    BenchViewer& operator=(const BenchViewer&) = delete;

    // False when the document could not be shown.
    bool Ready() const { return ready; }
    DisplayModel& Model() { return *dm; }
    RenderCache& Cache() { return *cache; }

    // Paints every visible page as the canvas does; returns the largest
    // delay of RenderCache::PaintPage (0: everything painted).
    UINT PaintVisible();
    // Paints until every visible page is complete or a page cannot be
    // rendered; false after timeoutMs.
    bool PaintUntilComplete(DWORD timeoutMs);

    // DisplayModelCallback
    WCHAR* AskPassword(const WCHAR*, const unsigned char*, unsigned char*, bool*) override { return nullptr; }
    void RepaintCanvas() override {}
    void CurrentPageChanged(int) override {}
    void DocumentSizeChanged(SizeL) override {}
    void PageNeedsRendering(int pageNo) override;
    int ScreenDpi() override { return 96; }
    void ReleaseModel(DisplayModel* model) override;

private:
    std::unique_ptr<RenderCache> cache;
    std::unique_ptr<DisplayModel> dm;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    bool ready = false;
};

// Megabytes of memory the process holds privately (heap, bitmaps).
double CommittedMB();

}  // namespace bench
