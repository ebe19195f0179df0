/*
 * Times text extraction over the same sampled pages, once through the reader's engine and once
 * through raw MuPDF, and prints both as milliseconds per page. BenchText picks the pages once and
 * alternates the two measurements in each repeat. Both helpers open the document afresh and start
 * the clock afterwards, so opening it is not counted.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "Benchmarks.h"
#include "TvPdfViewer/engine/BaseEngine.h"

namespace bench {

namespace {

double TextOurs(const DocumentBytes& doc, const std::vector<int>& pages) {
    BaseEngine* engine = OpenOurs(doc);
    if (!engine)
        return -1;
    double start = NowMs();
    for (int page : pages) {
        RectI* boxes = nullptr;
        // The text and its boxes are ours to free, and freeing them falls inside the measured
        // time.
        WCHAR* text = engine->PageText(page, L"\n", &boxes);
        free(text);
        free(boxes);
    }
    double perPage = (NowMs() - start) / static_cast<double>(pages.size());
    delete engine;
    return perPage;
}

double TextRaw(const DocumentBytes& doc, const std::vector<int>& pages) {
    RawDocument raw(doc);
    if (raw.pageCount <= 0)
        return -1;
    double start = NowMs();
    std::wstring out;
    std::vector<fz_rect> boxes;
    for (int page : pages) {
        out.clear();
        boxes.clear();
        raw.PageText(page, out, &boxes);
    }
    return (NowMs() - start) / static_cast<double>(pages.size());
}

}  // namespace

void BenchText(const DocumentBytes& doc, const Options& options) {
    int pageCount = RawDocument(doc).pageCount;
    std::vector<int> pages = SamplePages(pageCount, options.textPages);
    // An empty sample would make both averages divide by zero.
    if (pages.empty())
        return;
    std::vector<double> ours, raw;
    for (int i = 0; i < options.repeat; ++i) {
        ours.push_back(TextOurs(doc, pages));
        raw.push_back(TextRaw(doc, pages));
    }
    PrintResult(doc, "text", "ours", Summarize(ours), "ms/page");
    PrintResult(doc, "text", "raw", Summarize(raw), "ms/page");
}

}  // namespace bench
