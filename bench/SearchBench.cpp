#include <string>
#include <vector>

#include "Benchmarks.h"
#include "TvPdfViewer/engine/BaseEngine.h"
#include "TvPdfViewer/model/TextSearch.h"

namespace bench {

namespace {

// Words that no document holds: every page is searched.
constexpr wchar_t ABSENT_TERM[] = L"zqxjvkw";
constexpr wchar_t ABSENT_TOO[] = L"vkqzjxw";

struct SearchTimes {
    double first = -1;
    double again = -1;
    double cacheMb = 0;
};

// One search of the whole document for a word it does not hold, then a
// search for another such word on the same search object (its page texts
// are cached), both in ms per page.
SearchTimes SearchOurs(const DocumentBytes& doc) {
    SearchTimes times;
    BaseEngine* engine = OpenOurs(doc);
    if (!engine)
        return times;
    int pages = engine->PageCount();
    {
        TextSearch search(engine);
        double start = NowMs();
        search.SearchFrom(1, ABSENT_TERM, nullptr);
        times.first = (NowMs() - start) / pages;
        start = NowMs();
        search.SearchFrom(1, ABSENT_TOO, nullptr);
        times.again = (NowMs() - start) / pages;
        times.cacheMb = search.CachedChars() * sizeof(WCHAR) / (1024.0 * 1024.0);
    }
    delete engine;
    return times;
}

// The raw library's structured text of every page, walked into a string
// (no boxes: the search needs none to rule a page out).
double ExtractRaw(const DocumentBytes& doc) {
    RawDocument raw(doc);
    if (raw.pageCount <= 0)
        return -1;
    std::wstring out;
    double start = NowMs();
    for (int page = 1; page <= raw.pageCount; page++) {
        out.clear();
        raw.PageText(page, out, nullptr);
    }
    return (NowMs() - start) / raw.pageCount;
}

}  // namespace

void BenchSearch(const DocumentBytes& doc, const Options& options) {
    std::vector<double> first, again, raw, cache;
    // Whole documents: at most three runs.
    int runs = options.repeat < 3 ? options.repeat : 3;
    for (int i = 0; i < runs; ++i) {
        SearchTimes ours = SearchOurs(doc);
        if (ours.first < 0)
            return;
        first.push_back(ours.first);
        again.push_back(ours.again);
        cache.push_back(ours.cacheMb);
        raw.push_back(ExtractRaw(doc));
    }
    if (first.empty())
        return;
    PrintResult(doc, "search, whole document", "ours", Summarize(first), "ms/page");
    PrintResult(doc, "search, whole document", "raw", Summarize(raw), "ms/page");
    PrintResult(doc, "search again, other word", "ours", Summarize(again), "ms/page");
    PrintResult(doc, "search again, other word", "raw", Summarize(raw), "ms/page");
    PrintResult(doc, "search text cache", "ours", Summarize(cache), "MB");
}

}  // namespace bench
