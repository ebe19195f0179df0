#include "Benchmarks.h"
#include "TvPdfViewer/model/DisplayModel.h"
#include "TvPdfViewer/engine/BaseEngine.h"

namespace bench {

namespace {

// A display model's window that does nothing but count render requests.
class CountingCallback : public DisplayModelCallback {
public:
    long long renderRequests = 0;
    WCHAR* AskPassword(const WCHAR*, const unsigned char*, unsigned char*, bool*) override { return nullptr; }
    void RepaintCanvas() override {}
    void CurrentPageChanged(int) override {}
    void DocumentSizeChanged(SizeL) override {}
    void PageNeedsRendering(int) override { renderRequests++; }
    int ScreenDpi() override { return 96; }
    void ReleaseModel(DisplayModel*) override {}
};

}  // namespace

void BenchLayout(const DocumentBytes& doc, const Options& options) {
    BaseEngine* engine = OpenOurs(doc);
    if (!engine)
        return;
    CountingCallback callback;
    DisplayModel dm(&callback);
    if (!dm.Load(engine, 1) || !dm.SetInitialView(DisplayMode::Continuous, SizeI(1000, 700)))
        return;
    dm.Layout(100, 0);

    // A new zoom for the whole document, alternating so that every call re-lays out.
    std::vector<double> relayout;
    for (int i = 0; i < options.repeat * 20; ++i) {
        double start = NowMs();
        dm.Layout(i % 2 ? 100.0f : 125.0f, 0);
        relayout.push_back(NowMs() - start);
    }
    PrintResult(doc, "relayout", "ours", Summarize(relayout), "ms");

    // Scrolling from the first page to the last one screen at a time: the
    // visibility bookkeeping and the render requests the cache would get.
    std::vector<double> scroll;
    for (int i = 0; i < options.repeat; ++i) {
        dm.Layout(100, 0);
        dm.FirstPage();
        int steps = 0;
        double start = NowMs();
        for (int y = 0; y < dm.DocumentSize().dy; y += dm.ViewportSize().dy, ++steps) {
            dm.SetScrollY(y);
            dm.RequestVisiblePages();
        }
        scroll.push_back((NowMs() - start) / (steps ? steps : 1));
    }
    PrintResult(doc, "scroll step", "ours", Summarize(scroll), "ms");
}

}  // namespace bench
