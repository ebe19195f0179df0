#include <cstdio>

#include "Benchmarks.h"
#include "TvPdfViewer/engine/BaseEngine.h"

namespace bench {

void PrintResult(const DocumentBytes& doc, const char* measure, const char* variant, const Stats& s,
                 const char* unit) {
    size_t slash = doc.path.find_last_of(L"\\/");
    std::wstring name = doc.path.substr(slash == std::wstring::npos ? 0 : slash + 1);
    printf("RESULT\t%ls\t%s\t%s\t%.3f\t%.3f\t%.3f\t%s\n", name.c_str(), measure, variant, s.min,
           s.median, s.max, unit);
    fflush(stdout);
}


void BenchOpen(const DocumentBytes& doc, const Options& options) {
    std::vector<double> ours, raw;
    for (int i = 0; i < options.repeat; ++i) {
        double start = NowMs();
        BaseEngine* engine = OpenOurs(doc);
        if (engine && engine->PageCount() > 0)
            engine->PageBounds(1);
        ours.push_back(NowMs() - start);
        delete engine;

        start = NowMs();
        {
            RawDocument rawDoc(doc);
            if (rawDoc.pageCount > 0)
                rawDoc.BoundPage(1);
            raw.push_back(NowMs() - start);
        }
    }
    PrintResult(doc, "open", "ours", Summarize(ours), "ms");
    PrintResult(doc, "open", "raw", Summarize(raw), "ms");
}

}  // namespace bench
