/*
 * Small helpers for window geometry, text, styles and the clipboard, built directly on Win32
 * calls. The rectangle queries return a default RectI when the system call fails. CenterDialog
 * combines WindowRect with ShiftRectToWorkArea; the other helpers keep no state between calls.
 */
#include "winkit/WinUtil.h"

#include <cstdlib>

#include "base/GlobalCopy.h"

RectI ClientRect(HWND hwnd) {
    RECT r;
    if (!GetClientRect(hwnd, &r))
        return RectI();
    return RectI::FromRECT(r);
}

RectI WindowRect(HWND hwnd) {
    RECT r;
    if (!GetWindowRect(hwnd, &r))
        return RectI();
    return RectI::FromRECT(r);
}

WCHAR* WindowText(HWND hwnd) {
    LRESULT len = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    if (len < 0)
        return nullptr;
    size_t size = static_cast<size_t>(len) + 1;
    // The extra character and the zero fill keep the text terminated even if the window delivers
    // less than it announced. The caller releases the buffer with free.
    WCHAR* text = static_cast<WCHAR*>(calloc(size, sizeof(WCHAR)));
    if (!text)
        return nullptr;
    SendMessageW(hwnd, WM_GETTEXT, size, reinterpret_cast<LPARAM>(text));
    return text;
}

RectI MapRectToWindow(RectI rect, HWND from, HWND to) {
    POINT corners[2] = {{rect.x, rect.y}, {rect.x + rect.dx, rect.y + rect.dy}};
    // Passing exactly two points lets the system treat them as a rectangle and keep left and right
    // in order for mirrored windows.
    MapWindowPoints(from, to, corners, 2);
    return RectI::FromCorners(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

SizeI TextSizeInWindow(HWND hwnd, const WCHAR* text) {
    SIZE size = {};
    if (!text)
        return SizeI();
    HDC hdc = GetDC(hwnd);
    if (!hdc)
        return SizeI();
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    // A window that reports no font uses the system font, so the DC's own default is measured
    // then.
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
    GetTextExtentPoint32W(hdc, text, static_cast<int>(wcslen(text)), &size);
    if (oldFont)
        SelectObject(hdc, oldFont);
    ReleaseDC(hwnd, hdc);
    return SizeI(size.cx, size.cy);
}

bool IsCursorOverWindow(HWND hwnd) {
    POINT pt;
    if (!GetCursorPos(&pt))
        return false;
    return WindowRect(hwnd).Contains(PointI(pt.x, pt.y));
}

RectI FullscreenRect(HWND hwnd) {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return RectI(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // rcMonitor includes the taskbar's area, unlike the rcWork used for placing dialogs.
    return RectI::FromRECT(info.rcMonitor);
}

namespace {

// Start of a span of length `len` moved into [areaStart, areaEnd).
int ShiftIntoRange(int start, int len, int areaStart, int areaEnd) {
    if (start < areaStart)
        return areaStart;
    // In an area from 0 to 1920, a span of 300 starting at 1800 would end at 2100, so it moves to
    // 1620.
    if (start + len > areaEnd)
        return areaEnd - len;
    return start;
}

}  // namespace

RectI ShiftRectToWorkArea(RectI rect) {
    RECT r = rect.ToRECT();
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    HMONITOR monitor = MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return rect;
    const RECT& work = info.rcWork;
    rect.x = ShiftIntoRange(rect.x, rect.dx, work.left, work.right);
    rect.y = ShiftIntoRange(rect.y, rect.dy, work.top, work.bottom);
    return rect;
}

void CenterDialog(HWND hwnd) {
    // For a pop-up dialog GetParent gives the owner window, which is the one to centre on.
    HWND parent = GetParent(hwnd);
    if (!parent)
        parent = GetDesktopWindow();
    RectI parentRect = WindowRect(parent);
    RectI rect = WindowRect(hwnd);
    rect.x = parentRect.x + (parentRect.dx - rect.dx) / 2;
    rect.y = parentRect.y + (parentRect.dy - rect.dy) / 2;
    // Centring on a parent that is partly off screen could put the dialog there too, so it is
    // shifted back afterwards.
    rect = ShiftRectToWorkArea(rect);
    SetWindowPos(hwnd, nullptr, rect.x, rect.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetWindowStyleBits(HWND hwnd, LONG_PTR bits, bool enable, int index) {
    LONG_PTR style = GetWindowLongPtrW(hwnd, index);
    LONG_PTR newStyle = enable ? (style | bits) : (style & ~bits);
    // Writing only a real change avoids needless style-change messages to the window.
    if (newStyle != style)
        SetWindowLongPtrW(hwnd, index, newStyle);
}

// The clipboard is neither opened, emptied nor closed here, so the caller must have it open around
// this call.
bool CopyTextToClipboard(const WCHAR* text) {
    if (!text)
        return false;
    // The added character is the terminator that CF_UNICODETEXT data must end with.
    HGLOBAL block = base::GlobalCopy(text, (wcslen(text) + 1) * sizeof(WCHAR));
    if (!block)
        return false;
    // The clipboard owns the block only once SetClipboardData succeeded.
    if (!SetClipboardData(CF_UNICODETEXT, block)) {
        GlobalFree(block);
        return false;
    }
    return true;
}
