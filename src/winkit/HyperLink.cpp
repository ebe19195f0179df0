#include "winkit/HyperLink.h"

#include <commctrl.h>
#include <shellapi.h>

#include "winkit/AppModule.h"

namespace winkit {

namespace {
const COLORREF LINK_COLOUR = RGB(0, 0, 255);
const COLORREF VISITED_COLOUR = RGB(128, 0, 128);
}  // namespace

HyperLink::~HyperLink() {
    // Windows destroys an owned popup together with its owner, so the tooltip handle may be stale
    // once the control is gone.
    if (tooltip_ && IsWindow())
        ::DestroyWindow(tooltip_);
    if (underlined_)
        DeleteObject(underlined_);
}

bool HyperLink::Attach(HWND hwnd, const std::wstring& address) {
    if (!SubclassWindow(hwnd))
        return false;
    address_ = address;
    if (GetWindowTextLengthW(hwnd) == 0)
        SetWindowTextW(hwnd, address_.c_str());
    // Clicks reach a static control only with SS_NOTIFY.
    SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) | SS_NOTIFY);

    // The control keeps its font, underlined.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    LOGFONTW lf = {};
    // The control's own font is only read and stays its owner's; the copy made here is ours to
    // delete. If either call fails, underlined_ stays null and Paint uses the default GUI font.
    if (GetObjectW(font ? font : GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf)) {
        lf.lfUnderline = TRUE;
        underlined_ = CreateFontIndirectW(&lf);
    }

    tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0, 0, 0,
                               hwnd, nullptr, Module().Instance(), nullptr);
    if (tooltip_) {
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        // TTF_IDISHWND makes the whole control the tool, with its handle as the id. TTF_SUBCLASS
        // lets the tooltip watch the mouse messages itself, so none need relaying.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd;
        tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
        tool.lpszText = &address_[0];
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

void HyperLink::Navigate() {
    ShellExecuteW(nullptr, L"open", address_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    visited_ = true;
    InvalidateRect(Hwnd(), nullptr, TRUE);
}

void HyperLink::Paint(HDC dc) {
    HWND hwnd = Hwnd();
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The dialog's own background shows through.
    HBRUSH background = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(hwnd)));
    FillRect(dc, &rc, background ? background : GetSysColorBrush(COLOR_BTNFACE));
    int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(hwnd, &text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    HGDIOBJ oldFont = SelectObject(dc, underlined_ ? underlined_ : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, visited_ ? VISITED_COLOUR : LINK_COLOUR);
    DrawTextW(dc, text.c_str(), length, &rc, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    if (GetFocus() == hwnd)
        DrawFocusRect(dc, &rc);
    SelectObject(dc, oldFont);
}

bool HyperLink::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Paint(dc);
        EndPaint(hwnd, &ps);
        result = 0;
        return true;
    }
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        // TRUE stops further processing, which would otherwise put the class cursor back.
        result = TRUE;
        return true;
    case WM_LBUTTONUP:
        Navigate();
        result = 0;
        return true;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_SPACE) {
            Navigate();
            result = 0;
            return true;
        }
        return false;
    default:
        return false;
    }
}

}  // namespace winkit
