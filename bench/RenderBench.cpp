#include <cstdio>

#include "Benchmarks.h"
#include "TvPdfViewer/engine/BaseEngine.h"

namespace bench {

namespace {

// Milliseconds per page for rendering `pages` with our engine.
double RenderOurs(const DocumentBytes& doc, const std::vector<int>& pages, float zoom) {
    BaseEngine* engine = OpenOurs(doc);
    if (!engine)
        return -1;
    double start = NowMs();
    for (int page : pages)
        delete engine->RenderPageBitmap(page, zoom, 0);
    double perPage = (NowMs() - start) / static_cast<double>(pages.size());
    delete engine;
    return perPage;
}

double RenderRaw(const DocumentBytes& doc, const std::vector<int>& pages, float zoom) {
    RawDocument raw(doc);
    if (raw.pageCount <= 0)
        return -1;
    double start = NowMs();
    for (int page : pages)
        raw.RenderPage(page, zoom);
    return (NowMs() - start) / static_cast<double>(pages.size());
}

// Where our time goes: loading the pages (with link completion), the first
// render (recording the page, then drawing it), and a render from the recording.
struct Breakdown {
    double load = -1, first = -1, again = -1;
};

Breakdown RenderOursBreakdown(const DocumentBytes& doc, const std::vector<int>& pages, float zoom) {
    Breakdown b;
    BaseEngine* engine = OpenOurs(doc);
    if (!engine)
        return b;
    double n = static_cast<double>(pages.size());
    double start = NowMs();
    for (int page : pages)
        engine->PreloadPage(page);
    b.load = (NowMs() - start) / n;
    start = NowMs();
    for (int page : pages)
        delete engine->RenderPageBitmap(page, zoom, 0);
    b.first = (NowMs() - start) / n;
    // What the render thread does when idle after a first view: record the
    // page, so that other tiles replay it.
    for (int page : pages)
        engine->CompletePage(page);
    start = NowMs();
    for (int page : pages)
        delete engine->RenderPageBitmap(page, zoom, 0);
    b.again = (NowMs() - start) / n;
    delete engine;
    return b;
}

}  // namespace

void BenchRender(const DocumentBytes& doc, const Options& options, float zoom) {
    int pageCount = RawDocument(doc).pageCount;
    std::vector<int> pages = SamplePages(pageCount, options.samplePages);
    if (pages.empty())
        return;
    std::vector<double> ours, raw;
    for (int i = 0; i < options.repeat; ++i) {
        // Alternate the order so that neither side always runs on a warmer machine.
        if (i % 2) {
            raw.push_back(RenderRaw(doc, pages, zoom));
            ours.push_back(RenderOurs(doc, pages, zoom));
        } else {
            ours.push_back(RenderOurs(doc, pages, zoom));
            raw.push_back(RenderRaw(doc, pages, zoom));
        }
    }
    char measure[32];
    snprintf(measure, sizeof(measure), "render@%.1f", zoom);
    PrintResult(doc, measure, "ours", Summarize(ours), "ms/page");
    PrintResult(doc, measure, "raw", Summarize(raw), "ms/page");

    std::vector<double> load, first, again;
    for (int i = 0; i < options.repeat; ++i) {
        Breakdown b = RenderOursBreakdown(doc, pages, zoom);
        load.push_back(b.load);
        first.push_back(b.first);
        again.push_back(b.again);
    }
    PrintResult(doc, measure, "ours:load", Summarize(load), "ms/page");
    PrintResult(doc, measure, "ours:first", Summarize(first), "ms/page");
    PrintResult(doc, measure, "ours:again", Summarize(again), "ms/page");
}

}  // namespace bench

namespace bench {

void RenderOnce(const DocumentBytes& doc, const std::wstring& variant, float zoom) {
    // Opening alone, one side only: where the time of an open goes.
    if (variant == L"open-ours") {
        BaseEngine* engine = OpenOurs(doc);
        if (engine && engine->PageCount() > 0)
            engine->PageBounds(1);
        delete engine;
        return;
    }
    if (variant == L"open-raw") {
        RawDocument raw(doc);
        if (raw.pageCount > 0)
            raw.BoundPage(1);
        return;
    }
    // Both documents are opened in every other variant, so that only the
    // render differs.
    BaseEngine* engine = OpenOurs(doc);
    RawDocument raw(doc);
    if (engine && variant == L"ours")
        delete engine->RenderPageBitmap(1, zoom, 0);
    else if (raw.pageCount > 0 && variant == L"raw")
        raw.RenderPage(1, zoom);
    delete engine;
}

}  // namespace bench
