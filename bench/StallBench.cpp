// How long painting waits while the render thread renders a heavy page: the
// UI thread paints the page from the cache (tile rectangles from the page's
// bounds and rotation, cache look-ups) over and over until the page is there.
#include <algorithm>

#include "BenchViewer.h"
#include "Benchmarks.h"
#include "TvPdfViewer/engine/BaseEngine.h"

namespace bench {

namespace {

const SizeI WINDOW_SIZE(1280, 800);

// The sample page that raw MuPDF takes longest to render at zoom 1, and that time.
int HeaviestPage(const DocumentBytes& doc, const Options& options, double* renderMs) {
    RawDocument raw(doc);
    int heaviest = 0;
    *renderMs = 0;
    for (int page : SamplePages(raw.pageCount, options.samplePages)) {
        double start = NowMs();
        raw.RenderPage(page, 1.0f);
        double ms = NowMs() - start;
        if (ms > *renderMs) {
            *renderMs = ms;
            heaviest = page;
        }
    }
    return heaviest;
}

// The longest single paint of the page. rendering: while the page (and what
// the model asks for around it) is being rendered; otherwise 50 paints once
// everything is in the cache, which is what painting costs by itself.
// Negative when the document cannot be shown.
double LongestPaint(const DocumentBytes& doc, int page, bool rendering) {
    BenchViewer viewer(OpenOurs(doc), WINDOW_SIZE, 100.0f);
    if (!viewer.Ready())
        return -1;
    viewer.Model().ShowPage(page);
    if (!rendering) {
        viewer.PaintUntilComplete(60000);
        while (!viewer.Cache().Idle())
            Sleep(5);
    }
    double longest = 0, deadline = NowMs() + 60000;
    for (int i = 0;; ++i) {
        double start = NowMs();
        UINT delay = viewer.PaintVisible();
        longest = std::max(longest, NowMs() - start);
        bool done = rendering ? delay == 0 || delay == DelayFailed || start > deadline : i == 49;
        if (done)
            break;
        if (rendering)
            Sleep(1);
    }
    return longest;
}

}  // namespace

void BenchStall(const DocumentBytes& doc, const Options& options) {
    double renderMs = 0;
    int page = HeaviestPage(doc, options, &renderMs);
    if (!page)
        return;
    std::vector<double> stall, idle, render;
    for (int i = 0; i < options.repeat; ++i) {
        stall.push_back(LongestPaint(doc, page, true));
        idle.push_back(LongestPaint(doc, page, false));
        RawDocument raw(doc);
        double start = NowMs();
        raw.RenderPage(page, 1.0f);
        render.push_back(NowMs() - start);
    }
    char measure[48];
    snprintf(measure, sizeof(measure), "ui stall (p%d)", page);
    PrintResult(doc, measure, "ours", Summarize(stall), "ms");
    // Beside it: one whole render of that page, and painting with nothing to wait for.
    PrintResult(doc, measure, "raw", Summarize(render), "ms");
    PrintResult(doc, measure, "ours:idle", Summarize(idle), "ms");
}

}  // namespace bench
