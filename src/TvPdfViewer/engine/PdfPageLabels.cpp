// Page labels: reading the number tree, computing a page's label, and the
// engine's questions about them.
#include "TvPdfViewer/engine/PdfPageLabels.h"

#include <algorithm>
#include <climits>
#include <new>

#include "TvPdfViewer/engine/PdfEngineImpl.h"
#include "TvPdfViewer/engine/PdfNameTree.h"
#include "TvPdfViewer/engine/PdfStringText.h"
#include "base/StrUtil.h"

namespace {

bool IsPlainNumbering(const Vec<PageLabelRange>& ranges) {
    if (ranges.Count() != 1)
        return false;
    const PageLabelRange& r = ranges[0];
    return r.startAt == 1 && r.countFrom == 1 && (!r.prefix || !*r.prefix) && r.style == PageLabelStyle::Decimal;
}

// The first `max` characters of `text`, without splitting a surrogate pair.
void CutTo(std::wstring* text, size_t max) {
    if (text->size() <= max)
        return;
    if (max > 0 && IS_HIGH_SURROGATE((*text)[max - 1]))
        max--;
    text->resize(max);
}

void AddRange(fz_context* ctx, pdf_obj* key, pdf_obj* value, void* user) {
    if (!pdf_is_int(ctx, key))
        return;
    int64_t startAt = pdf_to_int64(ctx, key) + 1;
    if (startAt <= 0 || startAt > INT_MAX)
        return;
    pdf_obj* first = pdf_dict_gets(ctx, value, "St");
    int64_t countFrom = pdf_is_int(ctx, first) ? pdf_to_int64(ctx, first) : 1;
    PageLabelRange range;
    range.startAt = static_cast<int>(startAt);
    range.countFrom = static_cast<int>(std::clamp<int64_t>(countFrom, 1, INT_MAX));
    range.style = PageLabelStyleOf(pdf_to_name(ctx, pdf_dict_get(ctx, value, PDF_NAME(S))));
    range.prefix = PdfObjToText(ctx, pdf_dict_get(ctx, value, PDF_NAME(P)));
    if (range.prefix && wcslen(range.prefix) > MAX_LABEL_PREFIX) {
        size_t keep = IS_HIGH_SURROGATE(range.prefix[MAX_LABEL_PREFIX - 1]) ? MAX_LABEL_PREFIX - 1 : MAX_LABEL_PREFIX;
        range.prefix[keep] = 0;
    }
    auto* ranges = static_cast<Vec<PageLabelRange>*>(user);
    if (!ranges->Append(range))
        free(range.prefix);
}

void FreePrefixes(Vec<PageLabelRange>* ranges) {
    for (PageLabelRange& range : *ranges)
        free(range.prefix);
    ranges->Reset();
}

uint64_t HashOf(const std::wstring& text) {
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (wchar_t c : text)
        h = (h ^ static_cast<uint16_t>(c)) * 1099511628211ull;
    return h;
}

}  // namespace

PageLabels* PageLabels::Build(Vec<PageLabelRange>* ranges, int pageCount) {
    std::stable_sort(ranges->begin(), ranges->end(),
                     [](const PageLabelRange& a, const PageLabelRange& b) { return a.startAt < b.startAt; });
    if (ranges->Count() == 0 || IsPlainNumbering(*ranges) || pageCount <= 0) {
        FreePrefixes(ranges);
        return nullptr;
    }
    auto* labels = new (std::nothrow) PageLabels();
    if (!labels) {
        FreePrefixes(ranges);
        return nullptr;
    }
    labels->pageCount = pageCount;
    // Of ranges starting on the same page the last one counts; ranges after
    // the last page count for none.
    for (size_t i = 0; i < ranges->Count(); i++) {
        PageLabelRange& range = ranges->At(i);
        bool replaced = i + 1 < ranges->Count() && ranges->At(i + 1).startAt == range.startAt;
        if (replaced || range.startAt > pageCount || !labels->ranges.Append(range))
            free(range.prefix);
    }
    ranges->Reset();
    if (!labels->MakeUnique()) {
        delete labels;
        return nullptr;
    }
    return labels;
}

PageLabels::~PageLabels() { FreePrefixes(&ranges); }

std::wstring PageLabels::BaseLabel(int pageNo) const {
    auto after = std::upper_bound(ranges.begin(), ranges.end(), pageNo,
                                  [](int page, const PageLabelRange& r) { return page < r.startAt; });
    if (after == ranges.begin())
        return std::wstring();
    const PageLabelRange& range = *(after - 1);
    int64_t number = static_cast<int64_t>(range.countFrom) + (pageNo - range.startAt);
    WCHAR* text = FormatPageLabel(range.style, range.prefix, static_cast<int>(std::min<int64_t>(number, INT_MAX)));
    std::wstring label = text ? text : L"";
    free(text);
    CutTo(&label, MAX_LABEL_LENGTH);
    return label;
}

std::wstring PageLabels::FinalLabel(int pageNo) const {
    std::wstring label = BaseLabel(pageNo);
    if (!suffixes.empty() && suffixes[pageNo - 1] > 0)
        label += L"." + std::to_wstring(suffixes[pageNo - 1]);
    return label;
}

int PageLabels::Indexed(const std::wstring& label) const {
    for (uint64_t h = HashOf(label);; h++) {
        auto found = pages.find(h);
        if (found == pages.end())
            return 0;
        if (FinalLabel(found->second) == label)
            return found->second;
    }
}

void PageLabels::Index(const std::wstring& label, int pageNo) {
    uint64_t h = HashOf(label);
    while (pages.count(h))
        h++;
    pages.emplace(h, pageNo);
}

// Indexes every label, first making the later ones of the same text unique.
// Two walks over the pages: the first finds which labels are there, the
// second gives each later page of a label the first ".k" free. The labels
// ".k" gives never meet each other (one with a ".k" more is never another's
// with one ".k"), so only the labels of the first walk need checking.
bool PageLabels::MakeUnique() {
    try {
        bool duplicates = false;
        for (int page = 1; page <= pageCount; page++) {
            std::wstring label = BaseLabel(page);
            if (label.empty())
                continue;
            if (Indexed(label))
                duplicates = true;
            else
                Index(label, page);
        }
        if (!duplicates)
            return true;
        suffixes.assign(pageCount, 0);
        std::unordered_map<int, int> lastSuffix;  // by the first page of a label
        for (int page = 1; page <= pageCount; page++) {
            std::wstring label = BaseLabel(page);
            int first = label.empty() ? page : Indexed(label);
            if (first == page)
                continue;
            int& k = lastSuffix[first];
            std::wstring candidate;
            do
                candidate = label + L"." + std::to_wstring(++k);
            while (Indexed(candidate));
            suffixes[page - 1] = k;
            Index(candidate, page);
        }
        return true;
    } catch (...) {
        return false;  // out of memory
    }
}

WCHAR* PageLabels::Label(int pageNo) const {
    try {
        return str::Dup(FinalLabel(pageNo).c_str());
    } catch (...) {
        return nullptr;
    }
}

int PageLabels::PageOf(const WCHAR* label) const {
    if (!label)
        return 0;
    try {
        if (!*label) {
            // Only pages before the first range have no label.
            return ranges[0].startAt > 1 ? 1 : 0;
        }
        return Indexed(label);
    } catch (...) {
        return 0;
    }
}

PageLabels* LoadPageLabels(fz_context* ctx, pdf_obj* tree, int pageCount) {
    Vec<PageLabelRange> ranges;
    WalkTree(ctx, tree, PDF_NAME(Nums), AddRange, &ranges);
    return PageLabels::Build(&ranges, pageCount);
}

bool CPdfEngine::HasPageLabels() { return Labels() != nullptr; }

WCHAR* CPdfEngine::PageLabel(int pageNo) {
    PageLabels* labels = Labels();
    if (!labels || pageNo < 1 || pageNo > pageCount)
        return BaseEngine::PageLabel(pageNo);
    return labels->Label(pageNo);
}

int CPdfEngine::PageNumberForLabel(const WCHAR* label) {
    PageLabels* labels = Labels();
    int page = labels ? labels->PageOf(label) : 0;
    return page > 0 ? page : BaseEngine::PageNumberForLabel(label);
}
