// Case folding of names that are ASCII by their format (extensions, ZIP part
// names, content types, storage names); other characters stay as they are.
#pragma once

namespace app::source {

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
bool EqualsIgnoringAsciiCase(const String& a, const String& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i]))
            return false;
    }
    return true;
}

}  // namespace app::source
