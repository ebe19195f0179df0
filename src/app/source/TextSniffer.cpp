#include "app/source/TextSniffer.h"

#include <windows.h>

#include "app/source/WideText.h"
#include "base/StrAscii.h"

namespace app::source {

namespace {

// Controls that plain text carries: tab, line feed, vertical tab, form feed,
// carriage return, the old end-of-file mark (SUB) and escape sequences (ESC).
bool IsTextControl(unsigned c) {
    return c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x1A || c == 0x1B;
}

bool HasOnlyTextControls(const std::wstring& text) {
    for (wchar_t c : text) {
        if ((c < 0x20 && !IsTextControl(c)) || c == 0xFFFE || c == 0xFFFF)
            return false;
    }
    return true;
}

// Decodes with the code page, refusing invalid sequences. A sample cut from a
// longer file may end inside a character: up to three bytes may be dropped.
bool Decode(UINT codePage, const std::string& sample, bool complete, std::wstring& text) {
    int maxDropped = complete ? 0 : 3;
    for (int dropped = 0; dropped <= maxDropped && static_cast<size_t>(dropped) < sample.size(); ++dropped) {
        int length = static_cast<int>(sample.size()) - dropped;
        int count = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, sample.data(), length, nullptr, 0);
        if (count > 0) {
            text.assign(count, L'\0');
            MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, sample.data(), length, &text[0], count);
            return true;
        }
    }
    return false;
}

// UTF-16LE of printable characters: no NUL code unit, no unpaired surrogate.
bool IsPrintableUtf16(const std::string& sample, bool complete) {
    std::wstring text = Utf16ToWide(sample, false);
    size_t units = text.size();
    if (!complete && units > 0 && text[units - 1] >= 0xD800 && text[units - 1] < 0xDC00)
        text.pop_back();  // a pair cut by the end of the sample
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] >= 0xE000)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c < 0xE000) {
            return false;
        }
    }
    return HasOnlyTextControls(text);
}

using str::StartsWith;

}  // namespace

bool LooksLikeText(const std::string& sample, bool complete) {
    if (sample.empty())
        return false;
    if (StartsWith(sample, "\xEF\xBB\xBF", 3) || StartsWith(sample, "\xFF\xFE", 2) || StartsWith(sample, "\xFE\xFF", 2))
        return true;
    if (sample.find('\0') != std::string::npos) {
        // The text view decodes by the same classification (the whole file,
        // every test); Wine's version is weaker, hence the check of our own.
        return sample.size() <= 0x7FFFFFFF && IsTextUnicode(sample.data(), static_cast<int>(sample.size()), nullptr) &&
               IsPrintableUtf16(sample, complete);
    }
    std::wstring text;
    return (Decode(CP_UTF8, sample, complete, text) || Decode(CP_ACP, sample, complete, text)) &&
           HasOnlyTextControls(text);
}

}  // namespace app::source
