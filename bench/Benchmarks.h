// The measures of the benchmark. Each prints result lines
//   RESULT <document> <measure> <variant> <min> <median> <max> <unit>
// with the same unit for both variants, so that their ratio can be taken.
#pragma once
#include "BenchDocument.h"
#include "BenchTimer.h"

#include <string>
#include <vector>

namespace bench {

struct Options {
    int repeat = 5;
    int samplePages = 10;
    int textPages = 100;
    // Only documents at least this long are scrolled through.
    int scrollMinPages = 1000;
};

void PrintResult(const DocumentBytes& doc, const char* measure, const char* variant, const Stats& s,
                 const char* unit);

// Bytes in memory to page count and first page bounds.
void BenchOpen(const DocumentBytes& doc, const Options& options);
// Pages rendered to bitmaps at a zoom, on freshly opened documents.
void BenchRender(const DocumentBytes& doc, const Options& options, float zoom);
// Opens the document with both variants and renders page 1 once with `variant`
// ("ours", "raw"; anything else renders nothing): the unit of instruction counts.
void RenderOnce(const DocumentBytes& doc, const std::wstring& variant, float zoom);
// Re-layout of the whole document for a new zoom, and a scroll from the first
// page to the last, on our display model (no raw counterpart).
void BenchLayout(const DocumentBytes& doc, const Options& options);
// Page text with character boxes.
void BenchText(const DocumentBytes& doc, const Options& options);
// Searching the whole document for a word it does not hold, against raw
// text extraction of every page; then another such word on the same search
// (its page texts cached).
void BenchSearch(const DocumentBytes& doc, const Options& options);
// The longest paint of the UI thread while the render cache renders the
// document's heaviest sample page, beside one raw render of that page.
void BenchStall(const DocumentBytes& doc, const Options& options);
// A scroll through a long document with every screen painted: time per
// screen and peak memory.
void BenchScroll(const DocumentBytes& doc, const Options& options);
// Open and first render of generated documents with one flat page tree of
// each of the page counts.
void BenchFlatTree(const std::vector<int>& pageCounts, const Options& options);

}  // namespace bench
