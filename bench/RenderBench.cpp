#include <cstdio>

#include "Benchmarks.h"
#include "TvPdfViewer/PdfEngine/PdfEngine.h"

namespace bench {

namespace {

// Milliseconds per page for rendering `pages` with our engine.
double RenderOurs(const DocumentBytes& doc, const std::vector<int>& pages, float zoom) {
    PdfEngine* engine = OpenOurs(doc);
    if (!engine)
        return -1;
    double start = NowMs();
    for (int page : pages)
        delete engine->RenderPageBitmap(page, zoom, 0);
    double perPage = (NowMs() - start) / static_cast<double>(pages.size());
    delete engine;
    return perPage;
}

void RenderRawPage(RawDocument& raw, int page, float zoom) {
    fz_try(raw.ctx) {
        fz_pixmap* pixmap = fz_new_pixmap_from_page_number(raw.ctx, raw.doc, page - 1,
                                                           fz_scale(zoom, zoom), fz_device_rgb(raw.ctx), 0);
        fz_drop_pixmap(raw.ctx, pixmap);
    }
    fz_catch(raw.ctx) {}
}

double RenderRaw(const DocumentBytes& doc, const std::vector<int>& pages, float zoom) {
    RawDocument raw(doc);
    if (raw.pageCount <= 0)
        return -1;
    double start = NowMs();
    for (int page : pages)
        RenderRawPage(raw, page, zoom);
    return (NowMs() - start) / static_cast<double>(pages.size());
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
}

}  // namespace bench
