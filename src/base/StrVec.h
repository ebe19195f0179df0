// String containers: a list of owned strings and a string builder.
#pragma once
#include <windows.h>

#include <cstdarg>

#include "base/Vec.h"

// A list of wide strings that it owns: destroying or resetting it frees them.
// Null entries are allowed.
class StrVec {
public:
    StrVec() = default;
    ~StrVec() { Reset(); }
    StrVec(const StrVec&) = delete;
    StrVec& operator=(const StrVec&) = delete;

    void Reset();

    size_t Count() const { return items.Count(); }
    const WCHAR* At(size_t i) const { return items[i]; }
    const WCHAR* Last() const { return items.Last(); }

    // Takes ownership of `s` in any case: when the list cannot grow the string
    // is freed and false returned, so callers never leak it.
    bool Append(WCHAR* s);
    bool AppendCopy(const WCHAR* s);
    // Replaces entry i with `s` (owned), freeing the old entry.
    void SetAt(size_t i, WCHAR* s);

    // Index of the first entry at or after startAt equal to `s` (exact;
    // two missing strings are equal), or -1.
    int Find(const WCHAR* s, size_t startAt = 0) const;
    // New string with all entries, `separator` (may be empty or missing)
    // between consecutive ones; none when memory runs out.
    WCHAR* Join(const WCHAR* separator = nullptr) const;
    // Appends the pieces of `s` between occurrences of `separator` (empty
    // pieces included); returns the number appended, or -1 on failure.
    int Split(const WCHAR* s, const WCHAR* separator);

private:
    Vec<WCHAR*> items;
};

// Builds a wide string; the contents are always NUL-terminated.
class WStrBuilder {
public:
    explicit WStrBuilder(unsigned initialCapacity = 0) : chars(initialCapacity, 1) {}
    WStrBuilder(const WStrBuilder&) = delete;
    WStrBuilder& operator=(const WStrBuilder&) = delete;

    size_t Count() const { return chars.Count(); }
    const WCHAR* Get() const { return chars.LendData(); }
    WCHAR* LendData() { return chars.LendData(); }
    WCHAR At(size_t i) const { return chars[i]; }
    void Reset() { chars.Reset(); }
    void RemoveAt(size_t idx, size_t count = 1) { chars.RemoveAt(idx, count); }

    // The Append functions return false when memory runs out; the contents
    // are then unchanged.
    bool Append(WCHAR c) { return chars.Append(c); }
    bool Append(const WCHAR* s, size_t len);
    bool Append(const WCHAR* s);
    bool AppendFmt(const WCHAR* fmt, ...);

    // Hands the contents over as a new heap string and empties the builder;
    // none when memory runs out.
    WCHAR* StealData();

private:
    Vec<WCHAR> chars;
};
