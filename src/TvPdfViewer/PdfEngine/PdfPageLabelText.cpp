// The text of page labels.
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "TvPdfViewer/PdfEngine/PdfPageLabels.h"
#include "TvPdfViewer/utils/StrUtil.h"

namespace {

constexpr int LETTERS = 26;

// Labels run A to Z, then AA, BB and so on. For n = 28, `repeat` is 27 / 26 + 1 = 2 and the letter
// is 27 % 26 = 1 past A, giving "BB". Needs n of at least 1, which FormatPageLabel sees to.
WCHAR* Letters(int n, bool lower) {
    size_t repeat = static_cast<size_t>((n - 1) / LETTERS + 1);
    WCHAR letter = static_cast<WCHAR>((lower ? L'a' : L'A') + (n - 1) % LETTERS);
    auto* text = static_cast<WCHAR*>(calloc(repeat + 1, sizeof(WCHAR)));
    for (size_t i = 0; text && i < repeat; i++)
        text[i] = letter;
    return text;
}

WCHAR* Roman(int n, bool lower) {
    WCHAR* text = str::RomanNumeral(n);
    if (text && lower)
        str::ToLowerInPlace(text);
    return text;
}

// The label of a page that shares it with earlier pages: the label with the
// first ".k" suffix that no page carries yet.
void AssignUnique(StrVec* labels, int page, const std::wstring& label, int* counter,
                  std::unordered_set<std::wstring>* present) {
    // `counter` carries on from page to page of the same label, so suffixes already tried are not
    // tried again. The insert both tests a candidate and reserves it.
    for (;;) {
        std::wstring candidate = label + L"." + std::to_wstring(++*counter);
        if (present->insert(candidate).second) {
            labels->SetAt(page, str::Dup(candidate.c_str()));
            return;
        }
    }
}

}  // namespace

PageLabelStyle PageLabelStyleOf(const char* name) {
    if (str::Eq(name, "D"))
        return PageLabelStyle::Decimal;
    // The case of the style name picks the case of the numerals: "r" gives lower case, "R" upper
    // case.
    if (str::EqI(name, "R"))
        return *name == 'r' ? PageLabelStyle::LowerRoman : PageLabelStyle::UpperRoman;
    if (str::EqI(name, "A"))
        return *name == 'a' ? PageLabelStyle::LowerLetters : PageLabelStyle::UpperLetters;
    return PageLabelStyle::None;
}

WCHAR* FormatPageLabel(PageLabelStyle style, const WCHAR* prefix, int n) {
    if (!prefix)
        prefix = L"";
    if (n < 1)
        n = 1;
    // A spelled number grows longer with n (one more letter every 26 pages), so the cap bounds the
    // label's length.
    if (style != PageLabelStyle::Decimal && n > MAX_SPELLED_LABEL_NUMBER)
        n = MAX_SPELLED_LABEL_NUMBER;
    WCHAR* number = nullptr;
    switch (style) {
    case PageLabelStyle::Decimal:
        return str::Format(L"%s%d", prefix, n);
    case PageLabelStyle::UpperRoman:
    case PageLabelStyle::LowerRoman:
        number = Roman(n, style == PageLabelStyle::LowerRoman);
        break;
    case PageLabelStyle::UpperLetters:
    case PageLabelStyle::LowerLetters:
        number = Letters(n, style == PageLabelStyle::LowerLetters);
        break;
    case PageLabelStyle::None:
        // Without a style the label is the prefix alone, and the number is left out.
        return str::Dup(prefix);
    }
    if (!number)
        return nullptr;
    WCHAR* label = str::Join3(prefix, number);
    free(number);
    return label;
}

void MakePageLabelsUnique(StrVec* labels) {
    try {
        // Pages by label, in label order and page order.
        std::map<std::wstring, std::vector<int>> pagesOf;
        // Holds all labels before the first one is changed, so a suffix cannot clash with a later
        // page's own label: "1", "1", "1.1" becomes "1", "1.2", "1.1".
        std::unordered_set<std::wstring> present;
        for (size_t i = 0; i < labels->Count(); i++) {
            const WCHAR* label = labels->At(i);
            // Pages with a missing or empty label are left out and stay unlabelled, however many
            // there are.
            if (label && *label) {
                pagesOf[label].push_back(static_cast<int>(i));
                present.insert(label);
            }
        }
        for (const auto& [label, pages] : pagesOf) {
            int counter = 0;
            // Starts at 1 because the first page with a label keeps it unchanged.
            for (size_t k = 1; k < pages.size(); k++)
                AssignUnique(labels, pages[k], label, &counter, &present);
        }
    } catch (...) {
        // Out of memory: the labels stay as they are.
    }
}
