/*
 * Compares, copies, joins and edits NUL-terminated strings, with shared templates behind the wide
 * and narrow overloads. The comparisons all run through Compare, which settles identical and null
 * pointers before a callable that returns 0 for a match sees the text. The copying functions end
 * in DupChars. Code that builds a new string measures first and allocates once, so the measuring
 * and writing steps must agree on the length. The in-place functions never lengthen a string, so
 * they need no buffer size.
 */
#include "base/StrUtil.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace str {

namespace {

// The same pointer is equal, a missing operand unequal; otherwise `cmp` decides.
template <typename Char, typename Cmp>
bool Compare(const Char* s1, const Char* s2, Cmp cmp) {
    if (s1 == s2)
        return true;
    if (!s1 || !s2)
        return false;
    return cmp(s1, s2) == 0;
}

template <typename Char>
size_t Length(const Char* s) {
    size_t n = 0;
    while (s[n])
        n++;
    return n;
}

// Copies n characters without looking for a terminator, so the caller must know that all n are
// readable. The extra element holds the NUL added here.
template <typename Char>
Char* DupChars(const Char* s, size_t n) {
    Char* copy = static_cast<Char*>(malloc((n + 1) * sizeof(Char)));
    if (!copy)
        return nullptr;
    memcpy(copy, s, n * sizeof(Char));
    copy[n] = 0;
    return copy;
}

template <typename Char>
Char* DupPrefix(const Char* s, size_t n) {
    if (!s)
        return nullptr;
    size_t len = 0;
    // The bound is tested before the character, so a source without a terminator is read for at
    // most n characters.
    while (len < n && s[len])
        len++;
    return DupChars(s, len);
}

template <typename Char, typename Cmp>
bool SuffixMatches(const Char* s, const Char* suffix, Cmp cmp) {
    return Compare(s, suffix, [cmp](const Char* whole, const Char* end) {
        // Both pointers are non-null here because Compare has already checked them. For "book.pdf"
        // and ".pdf" the lengths are 8 and 4, so the comparison starts at index 4. Any nonzero
        // result means no match, hence the 1 for a suffix longer than the string; without that
        // test the start would lie before the string.
        size_t len = Length(whole), endLen = Length(end);
        return len < endLen ? 1 : cmp(whole + len - endLen, end);
    });
}

}  // namespace

bool Eq(const WCHAR* s1, const WCHAR* s2) { return Compare(s1, s2, wcscmp); }
bool Eq(const char* s1, const char* s2) { return Compare(s1, s2, strcmp); }
bool EqI(const WCHAR* s1, const WCHAR* s2) { return Compare(s1, s2, _wcsicmp); }
bool EqI(const char* s1, const char* s2) { return Compare(s1, s2, _stricmp); }

bool StartsWith(const WCHAR* s, const WCHAR* prefix) {
    // Only as many characters as the prefix has are compared, so an empty prefix matches any
    // non-null string.
    return Compare(s, prefix, [](const WCHAR* a, const WCHAR* b) { return wcsncmp(a, b, wcslen(b)); });
}

bool StartsWithN(const char* s, const char* prefix, size_t prefixLen) {
    return Compare(s, prefix, [prefixLen](const char* a, const char* b) { return strncmp(a, b, prefixLen); });
}

bool StartsWithI(const char* s, const char* prefix) {
    return Compare(s, prefix, [](const char* a, const char* b) { return _strnicmp(a, b, strlen(b)); });
}

bool EndsWith(const WCHAR* s, const WCHAR* suffix) { return SuffixMatches(s, suffix, wcscmp); }
bool EndsWith(const char* s, const char* suffix) { return SuffixMatches(s, suffix, strcmp); }
bool EndsWithI(const WCHAR* s, const WCHAR* suffix) { return SuffixMatches(s, suffix, _wcsicmp); }
bool EndsWithI(const char* s, const char* suffix) { return SuffixMatches(s, suffix, _stricmp); }

WCHAR* Dup(const WCHAR* s) { return s ? DupChars(s, wcslen(s)) : nullptr; }
char* Dup(const char* s) { return s ? DupChars(s, strlen(s)) : nullptr; }
WCHAR* DupN(const WCHAR* s, size_t n) { return DupPrefix(s, n); }
char* DupN(const char* s, size_t n) { return DupPrefix(s, n); }

WCHAR* Join3(const WCHAR* s1, const WCHAR* s2, const WCHAR* s3) {
    const WCHAR* parts[] = {s1 ? s1 : L"", s2 ? s2 : L"", s3 ? s3 : L""};
    size_t lens[3], total = 0;
    for (int i = 0; i < 3; i++) {
        // The lengths are kept so that the copy loop writes exactly what the allocation counted.
        lens[i] = wcslen(parts[i]);
        total += lens[i];
    }
    WCHAR* result = static_cast<WCHAR*>(malloc((total + 1) * sizeof(WCHAR)));
    if (!result)
        return nullptr;
    WCHAR* dst = result;
    for (int i = 0; i < 3; i++) {
        memcpy(dst, parts[i], lens[i] * sizeof(WCHAR));
        dst += lens[i];
    }
    *dst = 0;
    return result;
}

void ToLowerInPlace(WCHAR* s) {
    for (; s && *s; s++)
        *s = towlower(*s);
}

size_t CopyTruncated(WCHAR* dst, size_t dstSize, const WCHAR* src) {
    // A zero size must leave here, since dstSize - 1 below would wrap to a huge bound. A null src
    // still yields an empty, terminated dst. With dstSize 4, "abcdef" becomes "abc" and 3 is
    // returned.
    if (!dst || dstSize == 0)
        return 0;
    size_t n = 0;
    for (; src && n < dstSize - 1 && src[n]; n++)
        dst[n] = src[n];
    dst[n] = 0;
    return n;
}

size_t ReplaceChars(WCHAR* s, const WCHAR* from, const WCHAR* to) {
    if (!s || !from || !to)
        return 0;
    size_t toLen = wcslen(to), count = 0;
    for (; *s; s++) {
        const WCHAR* found = wcschr(from, *s);
        // A character whose position in `from` has no counterpart in `to` stays as it is: with
        // from "/:" and to "_", a slash changes but a colon does not.
        if (found && static_cast<size_t>(found - from) < toLen) {
            *s = to[found - from];
            count++;
        }
    }
    return count;
}

size_t CollapseWhitespace(WCHAR* s) {
    if (!s)
        return 0;
    WCHAR* dst = s;
    bool lastWasSpace = true;  // nothing written yet: leading whitespace goes
    const WCHAR* src = s;
    for (; *src; src++) {
        if (iswspace(*src)) {
            // Only the first whitespace character of a run is written, always as a plain space.
            // dst never overtakes src, so no unread character is overwritten.
            if (!lastWasSpace)
                *dst++ = L' ';
            lastWasSpace = true;
        } else {
            *dst++ = *src;
            lastWasSpace = false;
        }
    }
    // At most one trailing space can have been written. For "  a  b " dst stands at 4 and steps
    // back to 3, and the result is 7 - 3 = 4 characters lost.
    if (dst > s && dst[-1] == L' ' && lastWasSpace)
        dst--;
    *dst = 0;
    return static_cast<size_t>(src - dst);
}

WCHAR* RomanNumeral(int n) {
    // Values must stay in descending order for the greedy subtraction, and the subtractive pairs
    // are entries of their own: 1994 gives M, CM, XC, IV.
    static const struct {
        int value;
        const WCHAR* letters;
    } table[] = {{1000, L"M"}, {900, L"CM"}, {500, L"D"}, {400, L"CD"}, {100, L"C"}, {90, L"XC"}, {50, L"L"},
                 {40, L"XL"},  {10, L"X"},   {9, L"IX"},  {5, L"V"},    {4, L"IV"},  {1, L"I"}};
    if (n <= 0)
        return nullptr;
    // The first pass only counts letters; the second repeats the same subtraction and writes them.
    size_t len = 0;
    int rest = n;
    for (const auto& entry : table) {
        for (; rest >= entry.value; rest -= entry.value)
            len += wcslen(entry.letters);
    }
    WCHAR* result = static_cast<WCHAR*>(malloc((len + 1) * sizeof(WCHAR)));
    if (!result)
        return nullptr;
    WCHAR* dst = result;
    rest = n;
    for (const auto& entry : table) {
        for (; rest >= entry.value; rest -= entry.value) {
            size_t k = wcslen(entry.letters);
            memcpy(dst, entry.letters, k * sizeof(WCHAR));
            dst += k;
        }
    }
    *dst = 0;
    return result;
}

}  // namespace str
