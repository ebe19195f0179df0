// String functions over standard strings, beside the C-string ones of
// StrUtil.h: case folding of names that are ASCII by their format
// (extensions, ZIP part names, content types, storage names; other
// characters stay as they are), and affix tests that also hold for bytes
// with NULs in them.
#pragma once
#include <cstddef>
#include <string>

namespace str {

template <class Char>
Char AsciiLowerChar(Char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <class String>
String AsciiLower(String text) {
    for (auto& c : text)
        c = AsciiLowerChar(c);
    return text;
}

template <class String>
bool EqIAscii(const String& a, const String& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i]))
            return false;
    }
    return true;
}

// Whether `s` begins with the `length` characters at `prefix`.
template <class Char>
bool StartsWith(const std::basic_string<Char>& s, const Char* prefix, size_t length) {
    return s.size() >= length && s.compare(0, length, prefix, length) == 0;
}

template <class Char>
bool EndsWith(const std::basic_string<Char>& s, const Char* suffix) {
    size_t length = std::char_traits<Char>::length(suffix);
    return s.size() >= length && s.compare(s.size() - length, length, suffix, length) == 0;
}

}  // namespace str
