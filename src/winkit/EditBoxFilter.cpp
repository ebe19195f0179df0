#include "winkit/EditBoxFilter.h"

#include <cstdlib>
#include <cwctype>

#include "winkit/WinUtil.h"

namespace {

// Set when a mouse click gives a box the focus, so that the focus change does
// not select everything under the user's click. Edit boxes live on the UI
// thread only.
bool gFocusByClick = false;

void DeleteWordBeforeCaret(HWND hwnd) {
    WCHAR* text = WindowText(hwnd);
    if (!text)
        return;
    DWORD selStart = 0;
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), 0);
    int caret = static_cast<int>(selStart);
    int len = static_cast<int>(wcslen(text));
    if (caret > len)
        caret = len;
    // Some edit controls type Ctrl+Backspace as the DEL character.
    if (caret > 0 && text[caret - 1] == 127) {
        memmove(text + caret - 1, text + caret, (len - caret + 1) * sizeof(WCHAR));
        SetWindowTextW(hwnd, text);
        caret--;
    }
    int start = caret;
    while (start > 0 && iswspace(text[start - 1]))
        start--;
    while (start > 0 && !iswspace(text[start - 1]))
        start--;
    SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(caret));
    SendMessageW(hwnd, WM_CLEAR, 0, 0);
    free(text);
}

bool SelectionIsEmpty(HWND hwnd) {
    DWORD start = 0, end = 0;
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == end;
}

}  // namespace

bool EditBoxFilter(HWND hwnd, UINT msg, WPARAM wp) {
    switch (msg) {
    case WM_SETFOCUS:
        if (!gFocusByClick)
            PostMessageW(hwnd, WM_EDITBOX_SELECT_ALL, 0, 0);
        return true;
    case WM_KEYDOWN:
        if (wp == VK_BACK && (GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_SHIFT) & 0x8000)) {
            PostMessageW(hwnd, WM_EDITBOX_DELETE_WORD, 0, 0);
            return true;
        }
        return false;
    case WM_LBUTTONDOWN:
        gFocusByClick = GetFocus() != hwnd;
        return true;
    case WM_LBUTTONUP:
        if (gFocusByClick && SelectionIsEmpty(hwnd))
            PostMessageW(hwnd, WM_EDITBOX_SELECT_ALL, 0, 0);
        gFocusByClick = false;
        return true;
    case WM_EDITBOX_SELECT_ALL:
        SendMessageW(hwnd, EM_SETSEL, 0, -1);
        return true;
    case WM_EDITBOX_DELETE_WORD:
        DeleteWordBeforeCaret(hwnd);
        return true;
    default:
        return false;
    }
}
