// Page labels: the numbering a document shows for its pages (i, ii, 1, 2,
// A-1, ...), read from the catalog's PageLabels number tree.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <mupdf/pdf.h>

#include "base/StrVec.h"

enum class PageLabelStyle { None, Decimal, UpperRoman, LowerRoman, UpperLetters, LowerLetters };

// Roman and letter labels are written for numbers up to this one; larger
// numbers (only damaged files have them) are written as this one.
constexpr int MAX_SPELLED_LABEL_NUMBER = 10000;
// Prefixes are cut to this many characters, and labels (before a ".k" that
// makes them unique) to MAX_LABEL_LENGTH; a real label has a few.
constexpr int MAX_LABEL_PREFIX = 128;
constexpr int MAX_LABEL_LENGTH = 256;

// The style a label range's /S names: "D" decimal, "R" or "r" Roman, "A"
// or "a" letters (case decides the case of the label), anything else none.
PageLabelStyle PageLabelStyleOf(const char* name);
// New string: the prefix (none = empty) followed by number n >= 1 in the
// style: 1 -> "1", "I" or "i", "A" or "a"; letters repeat past Z (27 -> AA,
// 53 -> AAA). Style None gives the prefix alone.
WCHAR* FormatPageLabel(PageLabelStyle style, const WCHAR* prefix, int n);
// One range of the number tree: from page startAt on (1-based), numbered
// from countFrom.
struct PageLabelRange {
    int startAt;
    int countFrom;
    PageLabelStyle style;
    WCHAR* prefix;  // owned; none when missing; at most MAX_LABEL_PREFIX characters
};

// The labels of a document's pages, computed from the ranges when asked for:
// a label's text is never kept, so that long prefixes over many pages cost
// no memory. Every non-empty label is unique: the first page keeps a label
// that several pages carry, the later ones get ".1", ".2", ... appended
// (numbers that would give a label already present are skipped). Pages
// before the first range have the empty label. Read-only once built: safe
// to use from any thread.
class PageLabels {
public:
    // None when the ranges only say "1, 2, 3, ..." or there are none. Takes
    // over the ranges' prefixes (and frees them) in any case.
    static PageLabels* Build(Vec<PageLabelRange>* ranges, int pageCount);
    ~PageLabels();
    PageLabels(const PageLabels&) = delete;
    PageLabels& operator=(const PageLabels&) = delete;

    // New string: the label of page pageNo (1 <= pageNo <= page count).
    WCHAR* Label(int pageNo) const;
    // The first page carrying exactly `label`, or 0.
    int PageOf(const WCHAR* label) const;

private:
    PageLabels() = default;
    std::wstring BaseLabel(int pageNo) const;
    std::wstring FinalLabel(int pageNo) const;
    // The page whose final label is `label` among those indexed, or 0.
    int Indexed(const std::wstring& label) const;
    void Index(const std::wstring& label, int pageNo);
    bool MakeUnique();

    Vec<PageLabelRange> ranges;  // sorted by startAt, each starting on a page
    int pageCount = 0;
    std::vector<int> suffixes;  // by page: the ".k" appended, 0 none; empty: none at all
    // Final labels by hash (collisions take the next free value), to the page.
    std::unordered_map<uint64_t, int> pages;
};

// The labels from the PageLabels number tree, or none. Keys that are no
// page index are skipped; each node is read once.
PageLabels* LoadPageLabels(fz_context* ctx, pdf_obj* tree, int pageCount);
