// The text of page labels.
#include "TvPdfViewer/engine/PdfPageLabels.h"
#include "base/StrUtil.h"

namespace {

// Turns page numbers into label text. A style name from the file becomes a PageLabelStyle, then
// FormatPageLabel bounds the number, has Roman or Letters spell it, and puts the prefix in front;
// the caller frees the result.
constexpr int LETTERS = 26;

WCHAR* Letters(int n, bool lower) {
    size_t repeat = static_cast<size_t>((n - 1) / LETTERS + 1);
    // Counting from n - 1 keeps Z in the first round: 26 gives one Z, while 28 gives 27 / 26 + 1 =
    // 2 letters and 27 % 26 = 1, so BB.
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

}  // namespace

PageLabelStyle PageLabelStyleOf(const char* name) {
    if (str::Eq(name, "D"))
        return PageLabelStyle::Decimal;
    if (str::EqI(name, "R"))
        return *name == 'r' ? PageLabelStyle::LowerRoman : PageLabelStyle::UpperRoman;
    if (str::EqI(name, "A"))
        return *name == 'a' ? PageLabelStyle::LowerLetters : PageLabelStyle::UpperLetters;
    return PageLabelStyle::None;
}

WCHAR* FormatPageLabel(PageLabelStyle style, const WCHAR* prefix, int n) {
    if (!prefix)
        prefix = L"";
    // Letters would turn 0 into "@".
    if (n < 1)
        n = 1;
    // Letter labels grow with n (10000 already takes 385 characters); decimals stay short.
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
        return str::Dup(prefix);
    }
    // A bare prefix would pass for a label of style None.
    if (!number)
        return nullptr;
    WCHAR* label = str::Join3(prefix, number);
    free(number);
    return label;
}
