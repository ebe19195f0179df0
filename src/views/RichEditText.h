// Reading text out of a rich-edit control.
#pragma once
#include <windows.h>

#include <string>

namespace views {

// The control's text as EM_GETTEXTEX gives it, at most `capacity` characters
// (without the terminating zero). `flags`: GT_DEFAULT keeps one '\r' per
// paragraph end, as the control counts positions; GT_USECRLF gives "\r\n";
// GT_SELECTION reads only the selection.
std::wstring RichEditText(HWND hwnd, size_t capacity, DWORD flags);

}  // namespace views
