// Page labels: reading the number tree, building the labels, and the
// engine's questions about them.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"
#include "TvPdfViewer/PdfEngine/PdfNameTree.h"
#include "TvPdfViewer/PdfEngine/PdfPageLabels.h"
#include "TvPdfViewer/PdfEngine/PdfStringText.h"
#include "TvPdfViewer/utils/StrUtil.h"

namespace {

// True when the labels would equal the page numbers. A single decimal range from page 3 on is not
// plain, because pages 1 and 2 then have empty labels.
bool IsPlainNumbering(const Vec<PageLabelRange>& ranges) {
    if (ranges.Count() != 1)
        return false;
    const PageLabelRange& r = ranges[0];
    return r.startAt == 1 && r.countFrom == 1 && (!r.prefix || !*r.prefix) && r.style == PageLabelStyle::Decimal;
}

void AddRange(fz_context* ctx, pdf_obj* key, pdf_obj* value, void* user) {
    if (!pdf_is_int(ctx, key))
        return;
    // Keys count pages from 0, startAt from 1: key 0 gives page 1, key -1 gives 0 and is skipped.
    // The sum is made in 64 bits so that a key of INT_MAX is caught below instead of overflowing
    // an int.
    int64_t startAt = pdf_to_int64(ctx, key) + 1;
    if (startAt <= 0 || startAt > INT_MAX)
        return;
    pdf_obj* first = pdf_dict_gets(ctx, value, "St");
    int64_t countFrom = pdf_is_int(ctx, first) ? pdf_to_int64(ctx, first) : 1;
    PageLabelRange range;
    range.startAt = static_cast<int>(startAt);
    // A missing St counts from 1; an St of 0 or less is raised to 1, since FormatPageLabel needs n
    // >= 1.
    range.countFrom = static_cast<int>(std::clamp<int64_t>(countFrom, 1, INT_MAX));
    range.style = PageLabelStyleOf(pdf_to_name(ctx, pdf_dict_get(ctx, value, PDF_NAME(S))));
    range.prefix = PdfObjToText(ctx, pdf_dict_get(ctx, value, PDF_NAME(P)));
    auto* ranges = static_cast<Vec<PageLabelRange>*>(user);
    // A stored range keeps the prefix until LoadPageLabels frees it; one that could not be stored
    // frees it here.
    if (!ranges->Append(range))
        free(range.prefix);
}

}  // namespace

StrVec* BuildPageLabels(Vec<PageLabelRange>* ranges, int pageCount) {
    // The sort is stable, so of two ranges starting on the same page the later in the tree wins:
    // the earlier one ends at startAt - 1 and labels nothing.
    std::stable_sort(ranges->begin(), ranges->end(),
                     [](const PageLabelRange& a, const PageLabelRange& b) { return a.startAt < b.startAt; });
    if (ranges->Count() == 0 || IsPlainNumbering(*ranges))
        return nullptr;
    auto* labels = new (std::nothrow) StrVec();
    if (!labels)
        return nullptr;
    for (int i = 0; i < pageCount; i++)
        labels->Append(nullptr);
    if (labels->Count() != static_cast<size_t>(pageCount)) {
        delete labels;
        return nullptr;
    }
    for (size_t i = 0; i < ranges->Count(); i++) {
        const PageLabelRange& range = ranges->At(i);
        if (range.startAt > pageCount)
            break;
        // With 10 pages and ranges starting at 1 and 5, the first labels pages 1 to 4, the second
        // 5 to 10.
        int end = i + 1 < ranges->Count() ? std::min(ranges->At(i + 1).startAt - 1, pageCount) : pageCount;
        for (int page = range.startAt; page <= end; page++) {
            int64_t number = static_cast<int64_t>(range.countFrom) + (page - range.startAt);
            labels->SetAt(page - 1, FormatPageLabel(range.style, range.prefix,
                                                    static_cast<int>(std::min<int64_t>(number, INT_MAX))));
        }
    }
    // Pages before the first range are still null here and become empty strings.
    for (size_t i = 0; i < labels->Count(); i++) {
        if (!labels->At(i))
            labels->SetAt(i, str::Dup(L""));
    }
    MakePageLabelsUnique(labels);
    return labels;
}

StrVec* LoadPageLabels(fz_context* ctx, pdf_obj* tree, int pageCount) {
    Vec<PageLabelRange> ranges;
    WalkTree(ctx, tree, PDF_NAME(Nums), AddRange, &ranges);
    StrVec* labels = BuildPageLabels(&ranges, pageCount);
    // The labels are strings of their own, so the prefixes can go once they are built.
    for (PageLabelRange& range : ranges)
        free(range.prefix);
    return labels;
}

bool CPdfEngine::HasPageLabels() { return Labels() != nullptr; }

WCHAR* CPdfEngine::PageLabel(int pageNo) {
    StrVec* labels = Labels();
    if (!labels || pageNo < 1 || pageNo > pageCount)
        return BaseEngine::PageLabel(pageNo);
    return str::Dup(labels->At(pageNo - 1));
}

int CPdfEngine::PageNumberForLabel(const WCHAR* label) {
    StrVec* labels = Labels();
    int index = labels && label ? labels->Find(label) : -1;
    return index >= 0 ? index + 1 : BaseEngine::PageNumberForLabel(label);
}
