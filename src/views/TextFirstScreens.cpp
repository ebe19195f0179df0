/*
 * One forward scan remembers the last line end passed, so a text with too few lines within the
 * limit can still be cut there.
 */
#include "views/TextFirstScreens.h"

#include <windows.h>

#include <algorithm>

namespace views {

size_t FirstScreensLength(const std::wstring& text, size_t lines, size_t maxUnits) {
    size_t limit = std::min(text.size(), maxUnits);
    size_t afterLastEnd = 0, ends = 0;
    for (size_t at = 0; at < limit; ++at) {
        wchar_t c = text[at];
        // The '\r' of a "\r\n" is no end of its own.
        bool end = c == L'\n' || (c == L'\r' && (at + 1 == text.size() || text[at + 1] != L'\n'));
        if (!end)
            continue;
        afterLastEnd = at + 1;
        // Zero `lines` never matches, as `ends` is already 1 here.
        if (++ends == lines)
            return afterLastEnd;
    }
    if (limit == text.size())
        return limit;
    if (afterLastEnd > 0)
        return afterLastEnd;
    size_t cut = limit;
    // `text[cut]` exists because `limit` is below the size; "\r\n" with `maxUnits` 1 gives 0.
    if (cut > 0 && (IS_HIGH_SURROGATE(text[cut - 1]) || (text[cut - 1] == L'\r' && text[cut] == L'\n')))
        --cut;
    return cut;
}

}  // namespace views
