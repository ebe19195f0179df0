/*
 * Turns bytes into wide text: code pages go through MultiByteToWideChar, UTF-16 is put together by
 * hand without checking surrogates.
 */
#include "app/source/WideText.h"

#include <windows.h>

namespace app::source {

std::wstring CodePageToWide(const std::string& bytes, unsigned codePage) {
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF)
        return std::wstring();
    int length = static_cast<int>(bytes.size());
    // The first call only counts the characters, so that the second can fill a string of the right
    // size.
    int count = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (count <= 0)
        return std::wstring();
    std::wstring text(count, L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, &text[0], count);
    return text;
}

std::wstring Utf8ToWide(const std::string& bytes) { return CodePageToWide(bytes, CP_UTF8); }

std::wstring Utf16ToWide(const std::string& bytes, bool bigEndian) {
    std::wstring text(bytes.size() / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned first = static_cast<unsigned char>(bytes[2 * i]);
        unsigned second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // The bytes 20 AC give 0x20AC when big-endian and 0xAC20 when little-endian.
        text[i] = static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return text;
}

}  // namespace app::source
