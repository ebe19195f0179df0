// A scroll through the whole document one screen at a time, every screen
// painted complete from the render cache before the next: the time per
// screen and the memory the process commits on the way, which the cache
// should bound whatever the document's length.
#include <algorithm>

#include "BenchViewer.h"
#include "Benchmarks.h"
#include "TvPdfViewer/engine/BaseEngine.h"

namespace bench {

namespace {
const SizeI WINDOW_SIZE(1000, 700);
constexpr DWORD SCREEN_TIMEOUT_MS = 60000;

Stats One(double value) { return Stats{value, value, value}; }
}  // namespace

void BenchScroll(const DocumentBytes& doc, const Options& options) {
    if (RawDocument(doc).pageCount < options.scrollMinPages)
        return;
    double before = CommittedMB();
    BenchViewer viewer(OpenOurs(doc), WINDOW_SIZE, 100.0f);
    if (!viewer.Ready())
        return;
    DisplayModel& dm = viewer.Model();
    int screens = 0, unfinished = 0;
    double peak = before, peakFirstTenth = before;
    double start = NowMs();
    long long last = std::max<long long>(0, dm.DocumentSize().dy - dm.ViewportSize().dy);
    for (long long y = 0;; y = std::min<long long>(y + dm.ViewportSize().dy, last)) {
        dm.SetScrollY(y);
        if (!viewer.PaintUntilComplete(SCREEN_TIMEOUT_MS))
            unfinished++;
        screens++;
        peak = std::max(peak, CommittedMB());
        if (y <= last / 10)
            peakFirstTenth = peak;
        if (y >= last)
            break;
    }
    double perScreen = (NowMs() - start) / screens;
    PrintResult(doc, "scroll all: per screen", "ours", One(perScreen), "ms");
    PrintResult(doc, "scroll all: peak memory", "ours", One(peak - before), "MB");
    PrintResult(doc, "scroll first tenth: peak memory", "ours", One(peakFirstTenth - before), "MB");
    if (unfinished)
        fprintf(stderr, "scroll: %d of %d screens not painted in time\n", unfinished, screens);
}

}  // namespace bench
