/*
 * Implements a list that owns its strings and a builder that grows one string, both stored in Vec.
 * Strings enter the list through Append, which Split and AppendCopy also use, so a string that
 * cannot be stored is freed in one place. Join assembles its text in a builder and hands the
 * buffer to the caller.
 */
#include "base/StrVec.h"

#include <cwchar>

#include "base/StrUtil.h"

void StrVec::Reset() {
    for (WCHAR* s : items)
        free(s);
    items.Reset();
}

bool StrVec::Append(WCHAR* s) {
    if (items.Append(s))
        return true;
    free(s);
    return false;
}

bool StrVec::AppendCopy(const WCHAR* s) {
    WCHAR* copy = str::Dup(s);
    // A null input is stored as a null entry; only a copy that failed counts as an error.
    if (s && !copy)
        return false;
    return Append(copy);
}

void StrVec::SetAt(size_t i, WCHAR* s) {
    free(items[i]);
    items[i] = s;
}

int StrVec::Find(const WCHAR* s, size_t startAt) const {
    for (size_t i = startAt; i < items.Count(); i++) {
        if (str::Eq(items[i], s))
            return static_cast<int>(i);
    }
    return -1;
}

WCHAR* StrVec::Join(const WCHAR* separator) const {
    WStrBuilder result;
    for (size_t i = 0; i < items.Count(); i++) {
        // Null entries add no text but keep their separator: "a", null, "b" joined with "," gives
        // "a,,b".
        if (i > 0 && separator && !result.Append(separator))
            return nullptr;
        if (items[i] && !result.Append(items[i]))
            return nullptr;
    }
    return result.StealData();
}

int StrVec::Split(const WCHAR* s, const WCHAR* separator) {
    if (!s || !separator || !*separator)
        return -1;
    size_t sepLen = wcslen(separator);
    int appended = 0;
    for (;;) {
        const WCHAR* next = wcsstr(s, separator);
        size_t pieceLen = next ? static_cast<size_t>(next - s) : wcslen(s);
        // The piece after the last separator is appended too, so "a,,b" yields 3 pieces and an
        // empty string yields one empty piece. On failure, pieces already appended stay in the
        // list.
        WCHAR* piece = str::DupN(s, pieceLen);
        if (!piece || !Append(piece))
            return -1;
        appended++;
        if (!next)
            return appended;
        s = next + sepLen;
    }
}

bool WStrBuilder::Append(const WCHAR* s, size_t len) {
    if (!s)
        return true;
    return chars.Append(s, len);
}

bool WStrBuilder::Append(const WCHAR* s) {
    if (!s)
        return true;
    return chars.Append(s, wcslen(s));
}

bool WStrBuilder::AppendFmt(const WCHAR* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // Formatting into a separate string first leaves the builder untouched if it fails.
    WCHAR* s = str::FormatV(fmt, args);
    va_end(args);
    if (!s)
        return false;
    bool ok = Append(s);
    free(s);
    return ok;
}

WCHAR* WStrBuilder::StealData() { return chars.StealData(); }
