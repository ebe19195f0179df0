/*
 * Fetches a control's text with one EM_GETTEXTEX message into a buffer sized up front, then trims
 * it to the count returned.
 */
#include "views/RichEditText.h"

#include <richedit.h>

namespace views {

std::wstring RichEditText(HWND hwnd, size_t capacity, DWORD flags) {
    // The query's byte count is a DWORD.
    if (capacity >= MAXDWORD / sizeof(wchar_t) - 1)
        return std::wstring();
    // The extra unit holds the terminating zero, which cb includes.
    std::wstring text(capacity + 1, L'\0');
    GETTEXTEX query = {};
    query.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    query.flags = flags;
    query.codepage = 1200;  // UTF-16
    LRESULT copied = SendMessageW(hwnd, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&query),
                                  reinterpret_cast<LPARAM>(&text[0]));
    // A count above the capacity gives an empty string.
    text.resize(copied > 0 && static_cast<size_t>(copied) <= capacity ? static_cast<size_t>(copied) : 0);
    return text;
}

}  // namespace views
