// Opening generated documents of growing length with one flat page tree, and
// rendering their first page: the time should grow with the page count, not
// with its square.
#include "Benchmarks.h"
#include "FlatTreePdf.h"
#include "TvPdfViewer/engine/BaseEngine.h"

namespace bench {

namespace {

double OpenAndRenderOurs(const DocumentBytes& doc) {
    double start = NowMs();
    BaseEngine* engine = OpenOurs(doc);
    if (engine)
        delete engine->RenderPageBitmap(1, 1.0f, 0);
    double ms = NowMs() - start;
    delete engine;
    return ms;
}

double OpenAndRenderRaw(const DocumentBytes& doc) {
    double start = NowMs();
    RawDocument raw(doc);
    if (raw.pageCount > 0)
        raw.RenderPage(1, 1.0f);
    return NowMs() - start;
}

}  // namespace

void BenchFlatTree(const std::vector<int>& pageCounts, const Options& options) {
    // Once untimed: the first open of the process sets up fonts and contexts.
    DocumentBytes warmUp = MakeFlatTreePdf(1);
    OpenAndRenderOurs(warmUp);
    OpenAndRenderRaw(warmUp);
    for (int pages : pageCounts) {
        DocumentBytes doc = MakeFlatTreePdf(pages);
        std::vector<double> ours, raw;
        for (int i = 0; i < options.repeat; ++i) {
            ours.push_back(OpenAndRenderOurs(doc));
            raw.push_back(OpenAndRenderRaw(doc));
        }
        PrintResult(doc, "open + first page", "ours", Summarize(ours), "ms");
        PrintResult(doc, "open + first page", "raw", Summarize(raw), "ms");
    }
}

}  // namespace bench
