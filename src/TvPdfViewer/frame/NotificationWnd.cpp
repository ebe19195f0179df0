/*
 * Shows a small child window with either a message or a progress line and bar. Both constructors
 * go through Open, which creates the window, sizes it with Fit and shows it. The window's own text
 * holds the current message: updates store it there and painting reads it back, while the flags
 * for bar and close box decide how much room measuring and painting both reserve. A click on the
 * close box and an expired timer end alike in Close, after which the object must not be touched.
 */
#include "TvPdfViewer/frame/NotificationWnd.h"

#include <windowsx.h>

#include <cstdlib>

#include "TvPdfViewer/model/ViewerInvariant.h"
#include "base/StrUtil.h"
#include "winkit/WinUtil.h"

namespace {

constexpr char SOURCE_UNIT[] = "TvPdfViewer/NotificationWnd";
constexpr UINT_PTR TIMEOUT_TIMER_ID = 1;
constexpr int PADDING_PX = 6;
constexpr int CLOSE_BOX_SIZE = 16;
constexpr int CLOSE_BOX_SPACE = 20;
constexpr int BAR_SPACE = 8;

HFONT CreateMessageFont() {
    NONCLIENTMETRICSW ncm = {};
    ncm.cbSize = sizeof(ncm);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        return nullptr;
    return CreateFontIndirectW(&ncm.lfMessageFont);
}

// In a mirrored window client x runs from the right edge, which would put the close box on the
// left.
void ClearRtlLayout(HWND hwnd) { SetWindowStyleBits(hwnd, WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT, false, GWL_EXSTYLE); }

}  // namespace

// A timeout of 0 means no timer, so the window gets a close box instead; with a timeout it closes
// by itself.
NotificationWnd::NotificationWnd(HWND parent, const WCHAR* message, UINT timeoutMs, NotificationWndCallback* callback)
    : hasCancel(timeoutMs == 0), notificationCb(callback) {
    Open(parent, message);
    if (hwnd && timeoutMs)
        SetTimer(hwnd, TIMEOUT_TIMER_ID, timeoutMs, nullptr);
}

// The format is copied because each progress update formats it again; the window stays without
// text until the first one.
NotificationWnd::NotificationWnd(HWND parent, const WCHAR* progressMsg, NotificationWndCallback* callback)
    : hasProgress(true), hasCancel(true), notificationCb(callback), progressMsg(str::Dup(progressMsg)) {
    Open(parent, L"");
}

// The window goes with the base object, without reaching this one.
NotificationWnd::~NotificationWnd() {
    // Only the created font is kept here; the stock fallback is picked at each use and never
    // deleted.
    if (font)
        DeleteObject(font);
    free(progressMsg);
}

void NotificationWnd::AdjustClass(WNDCLASSEXW& wc) const {
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hCursor = LoadCursorW(nullptr, IDC_APPSTARTING);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
}

void NotificationWnd::Open(HWND parent, const WCHAR* message) {
    font = CreateMessageFont();
    HDC hdc = GetDC(parent);
    int dpiX = hdc ? GetDeviceCaps(hdc, LOGPIXELSX) : 96;
    if (hdc)
        ReleaseDC(parent, hdc);
    // The bar's width follows the screen: 188 at 96 dpi, 235 at 120 dpi. Padding and close box
    // keep their pixel sizes.
    progressWidth = MulDiv(188, dpiX, 96);
    RECT place = {NOTIFICATION_MARGIN, NOTIFICATION_MARGIN, NOTIFICATION_MARGIN, NOTIFICATION_MARGIN};
    hwnd = Create(parent, place, message, WS_CHILD | 1, WS_EX_TOPMOST);
    if (!hwnd)
        return;
    ClearRtlLayout(hwnd);
    Fit(message, true);
    ShowWindow(hwnd, SW_SHOW);
}

void NotificationWnd::Fit(const WCHAR* message, bool init) {
    HDC hdc = GetDC(hwnd);
    HGDIOBJ oldFont = SelectObject(hdc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    RECT rc = {};
    DrawTextW(hdc, message, -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, oldFont);
    ReleaseDC(hwnd, hdc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (hasCancel) {
        h = h > CLOSE_BOX_SIZE ? h : CLOSE_BOX_SIZE;
        w += CLOSE_BOX_SPACE;
    }
    int dx, dy;
    if (!hasProgress) {
        dx = w + 2 * PADDING_PX;
        dy = h + 2 * PADDING_PX;
    } else if (init) {
        dx = (w > progressWidth ? w : progressWidth) + 2 * PADDING_PX;
        dy = h + 2 * PADDING_PX + BAR_SPACE;
    } else {
        // Text that fits the bar's width leaves the size alone, so the window does not jitter as
        // page numbers change. Wider text sets a new width and keeps the height, which already
        // includes the bar.
        if (progressWidth >= w)
            return;
        RectI current = WindowRect(hwnd);
        dx = w + 2 * PADDING_PX;
        dy = current.dy;
    }
    SetWindowPos(hwnd, nullptr, 0, 0, dx, dy, SWP_NOMOVE | SWP_NOZORDER);
}

void NotificationWnd::UpdateMessage(const WCHAR* message, UINT timeoutMs, bool highlight) {
    if (!hwnd)
        return;
    SetWindowTextW(hwnd, message);
    this->highlight = highlight;
    // Must precede Fit, which reserves room for the close box by this flag. A timeout of 0 leaves
    // the flag as it was.
    if (timeoutMs)
        hasCancel = false;
    ClearRtlLayout(hwnd);
    Fit(message, false);
    InvalidateRect(hwnd, nullptr, TRUE);
    // Setting a timer with the same id replaces the running one, so the new message gets its full
    // time.
    if (timeoutMs)
        SetTimer(hwnd, TIMEOUT_TIMER_ID, timeoutMs, nullptr);
}

bool NotificationWnd::UpdateProgress(int current, int total) {
    if (!TV_INVARIANT(SOURCE_UNIT, total > 0))
        total = 1;
    // Widened before multiplying, as current * 100 could overflow an int. Page 3 of 8 gives 300 /
    // 8 = 37, rounded down.
    progress = ClampValue(static_cast<int>(static_cast<long long>(current) * 100 / total), 0, 100);
    if (hasProgress && progressMsg) {
        WCHAR* message = str::Format(progressMsg, current, total);
        // Timeout 0 keeps the close box and starts no timer while progress runs.
        if (message)
            UpdateMessage(message, 0, false);
        free(message);
    }
    return isCanceled;
}

void NotificationWnd::Close() {
    // Set before the handover, since the object may be gone after either branch.
    isCanceled = true;
    if (notificationCb)
        notificationCb->RemoveNotification(this);
    else
        delete this;
}

RectI NotificationWnd::CloseBoxRect() const {
    RectI r = ClientRect(hwnd);
    return RectI(r.dx - CLOSE_BOX_SIZE - PADDING_PX, PADDING_PX, CLOSE_BOX_SIZE, CLOSE_BOX_SIZE);
}

void NotificationWnd::OnPaint() {
    PAINTSTRUCT ps;
    HDC target = BeginPaint(hwnd, &ps);
    RectI r = ClientRect(hwnd);
    {
        OffscreenBuffer buffer(hwnd, r);
        HDC hdc = buffer.GetDC();
        HGDIOBJ oldFont = SelectObject(hdc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        RECT rc = r.ToRECT();
        DrawFrameControl(hdc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH);
        if (highlight) {
            SetBkMode(hdc, OPAQUE);
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
        } else {
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        }
        RectI inner(r.x + PADDING_PX, r.y + PADDING_PX, r.dx - 2 * PADDING_PX, r.dy - 2 * PADDING_PX);
        RectI textRc = inner;
        // These deductions mirror what Fit added; change them together.
        if (hasProgress)
            textRc.dy -= BAR_SPACE;
        if (hasCancel)
            textRc.dx -= CLOSE_BOX_SPACE;
        WCHAR* text = WindowText(hwnd);
        RECT trc = textRc.ToRECT();
        DrawTextW(hdc, text ? text : L"", -1, &trc, DT_SINGLELINE | DT_NOPREFIX);
        free(text);
        if (hasCancel) {
            RECT cb = CloseBoxRect().ToRECT();
            DrawFrameControl(hdc, &cb, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT);
        }
        if (hasProgress) {
            // With a client height of 36 the text gets 16, so the bar spans 25 to 30 and ends at
            // the bottom padding.
            RectI bar(inner.x, inner.y + textRc.dy + 3, progressWidth, 5);
            HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
            OutlineRect(hdc, bar);
            SelectObject(hdc, oldPen);
            // For a width of 188, 50 percent fills 185 * 50 / 100 = 92 pixels inside the outline.
            RECT fill = RectI(bar.x + 2, bar.y + 2, (progressWidth - 3) * progress / 100, 2).ToRECT();
            FillRect(hdc, &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        SelectObject(hdc, oldFont);
        buffer.Flush(target);
    }
    EndPaint(hwnd, &ps);
}

bool NotificationWnd::OnSetCursor() {
    // WM_SETCURSOR carries no position, so the cursor is asked for and converted to client
    // coordinates.
    POINT pt;
    GetCursorPos(&pt);
    ScreenToClient(hwnd, &pt);
    if (!OverCloseBox(PointI(pt.x, pt.y)))
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}

bool NotificationWnd::OnLButtonUp(PointI pt) {
    if (!OverCloseBox(pt))
        return false;
    Close();
    return true;
}

bool NotificationWnd::OnTimer(UINT_PTR id) {
    if (id != TIMEOUT_TIMER_ID)
        return false;
    Close();
    return true;
}

// Close() deletes this object: nothing of it is used after a handler that closes.
bool NotificationWnd::ProcessWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
        case WM_ERASEBKGND:
            // Reported as erased because OnPaint covers the whole client area from its buffer;
            // erasing first would flicker.
            result = 1;
            return true;
        case WM_PAINT:
            OnPaint();
            return true;
        case WM_SETCURSOR:
            result = TRUE;
            return OnSetCursor();
        case WM_LBUTTONUP:
            return OnLButtonUp(PointI(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        case WM_TIMER:
            return OnTimer(wParam);
        default:
            return false;
    }
}
