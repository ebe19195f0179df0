// Page labels: the numbering a document shows for its pages (i, ii, 1, 2,
// A-1, ...), read from the catalog's PageLabels number tree.
#pragma once
#include <windows.h>

#include <mupdf/pdf.h>

#include "TvPdfViewer/utils/StrVec.h"

enum class PageLabelStyle { None, Decimal, UpperRoman, LowerRoman, UpperLetters, LowerLetters };

// Roman and letter labels are written for numbers up to this one; larger
// numbers (only damaged files have them) are written as this one.
constexpr int MAX_SPELLED_LABEL_NUMBER = 10000;

// The style a label range's /S names: "D" decimal, "R" or "r" Roman, "A"
// or "a" letters (case decides the case of the label), anything else none.
PageLabelStyle PageLabelStyleOf(const char* name);
// New string: the prefix (none = empty) followed by number n >= 1 in the
// style: 1 -> "1", "I" or "i", "A" or "a"; letters repeat past Z (27 -> AA,
// 53 -> AAA). Style None gives the prefix alone.
WCHAR* FormatPageLabel(PageLabelStyle style, const WCHAR* prefix, int n);
// Makes every non-empty label unique: the first page keeps a label that
// several pages carry, the later ones get ".1", ".2", ... appended (numbers
// that would give a label already present are skipped). Empty labels (pages
// without a label) stay empty.
void MakePageLabelsUnique(StrVec* labels);

// One range of the number tree: from page startAt on (1-based), numbered
// from countFrom.
struct PageLabelRange {
    int startAt;
    int countFrom;
    PageLabelStyle style;
    WCHAR* prefix;  // owned; none when missing
};

// The labels of pageCount pages from the ranges (in any order; sorted here),
// or none when the ranges only say "1, 2, 3, ..." or there are none.
StrVec* BuildPageLabels(Vec<PageLabelRange>* ranges, int pageCount);
// The labels from the PageLabels number tree, or none. Keys that are no
// page index are skipped; each node is read once.
StrVec* LoadPageLabels(fz_context* ctx, pdf_obj* tree, int pageCount);
