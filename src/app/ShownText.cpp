/*
 * Filters a document's text one UTF-16 unit at a time and stops at the length limit.
 */
#include "app/ShownText.h"

namespace app {

namespace {

bool IsControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool IsDirectionFormat(wchar_t c) {
    return c == 0x061C ||                  // Arabic letter mark
           c == 0x200E || c == 0x200F ||   // left-to-right, right-to-left marks
           (c >= 0x202A && c <= 0x202E) || // embeddings, pop, overrides
           (c >= 0x2066 && c <= 0x2069);   // isolates
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

std::wstring ShownText(const std::wstring& text) {
    std::wstring shown;
    shown.reserve(text.size() < MAX_SHOWN_TEXT_LENGTH ? text.size() : MAX_SHOWN_TEXT_LENGTH);
    for (wchar_t c : text) {
        if (IsControl(c) || IsDirectionFormat(c))
            continue;
        // Checked after the filter, so dropped characters do not count towards the limit.
        if (shown.size() == MAX_SHOWN_TEXT_LENGTH)
            break;
        shown += c;
    }
    // The cut may have separated a surrogate pair; its first half is then removed too, leaving 99
    // units.
    if (shown.size() == MAX_SHOWN_TEXT_LENGTH && IsHighSurrogate(shown.back()))
        shown.pop_back();
    return shown;
}

}  // namespace app
