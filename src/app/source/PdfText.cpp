#include "app/source/PdfText.h"

#include "app/source/WideText.h"

namespace app::source {

namespace {

constexpr wchar_t kUndefined = 0xFFFD;

// PDFDocEncoding where it differs from Latin-1: 0x18-0x1F and 0x7F-0xA0, 0xAD.
const wchar_t kAccents[8] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
const wchar_t kHigh[34] = {kUndefined, 0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044,
                           0x2039,     0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019,
                           0x201A,     0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160, 0x0178, 0x017D,
                           0x0131,     0x0142, 0x0153, 0x0161, 0x017E, kUndefined, 0x20AC};

wchar_t PdfDocCharacter(unsigned char c) {
    if (c >= 0x18 && c <= 0x1F)
        return kAccents[c - 0x18];
    if (c >= 0x7F && c <= 0xA0)
        return kHigh[c - 0x7F];
    if (c == 0xAD)
        return kUndefined;
    return c;
}

}  // namespace

std::wstring DecodePdfTextString(const std::string& bytes) {
    std::wstring text;
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
        text = Utf16ToWide(bytes.substr(2), true);
    } else if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text = Utf8ToWide(bytes.substr(3));
    } else {
        for (char c : bytes)
            text.push_back(PdfDocCharacter(static_cast<unsigned char>(c)));
    }
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

}  // namespace app::source
