/*
 * Runs small child windows that size themselves to their text, and the list that owns and stacks
 * them. A window is created and measured first, then handed to Add, which places it under the last
 * one and becomes its callback. A click on the close box or the timer reaches WndProc, goes on to
 * Close and from there to RemoveNotification, which closes the gap and deletes the object. The
 * window's user data ties messages to the object; either may go first, so both sides clear that
 * link.
 */
#include "TvPdfViewer/Notifications.h"

#include <windowsx.h>

#include <cstdlib>
#include <new>

#include "TvPdfViewer/ViewerInvariant.h"
#include "TvPdfViewer/ViewerKeyboard.h"
#include "TvPdfViewer/WindowInfo.h"
#include "TvPdfViewer/utils/StrUtil.h"
#include "TvPdfViewer/utils/WinUtil.h"

namespace {

constexpr char kUnit[] = "TvPdfViewer/Notifications";
constexpr UINT_PTR kTimeoutTimerId = 1;
constexpr int kMargin = 8;
constexpr int kPadding = 6;
constexpr int kCloseBoxSize = 16;
// 16 for the box and 4 between it and the text.
constexpr int kCloseBoxSpace = 20;
constexpr int kBarSpace = 8;

// Null when the system metrics cannot be read; measuring and painting then both fall back to the
// stock GUI font, so the sizes still match.
HFONT CreateMessageFont() {
    NONCLIENTMETRICSW ncm = {};
    ncm.cbSize = sizeof(ncm);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        return nullptr;
    return CreateFontIndirectW(&ncm.lfMessageFont);
}

void ClearRtlLayout(HWND hwnd) { SetWindowStyleBits(hwnd, WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT, false, GWL_EXSTYLE); }

// Position in the parent's client coordinates.
RectI RectInParent(HWND hwnd) { return MapRectToWindow(WindowRect(hwnd), nullptr, GetParent(hwnd)); }

void MoveTo(HWND hwnd, int x, int y) { SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }

}  // namespace

// ---- One window ----

NotificationWnd::NotificationWnd(HWND parent, const WCHAR* message, UINT timeoutMs, NotificationWndCallback* callback)
    : hasCancel(timeoutMs == 0), notificationCb(callback) {
    Create(parent, message);
    if (hwnd && timeoutMs)
        SetTimer(hwnd, kTimeoutTimerId, timeoutMs, nullptr);
}

// The text stays empty until UpdateProgress fills in the format, which is copied because it is
// needed for as long as the window lives.
NotificationWnd::NotificationWnd(HWND parent, const WCHAR* progressMsg, NotificationWndCallback* callback)
    : hasProgress(true), hasCancel(true), notificationCb(callback), progressMsg(str::Dup(progressMsg)) {
    Create(parent, L"");
}

NotificationWnd::~NotificationWnd() {
    if (hwnd) {
        // Messages sent while the window goes must not reach this object.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
    }
    if (font)
        DeleteObject(font);
    free(progressMsg);
}

void NotificationWnd::Create(HWND parent, const WCHAR* message) {
    font = CreateMessageFont();
    HDC hdc = GetDC(parent);
    int dpiX = hdc ? GetDeviceCaps(hdc, LOGPIXELSX) : 96;
    if (hdc)
        ReleaseDC(parent, hdc);
    // 188 pixels at 96 DPI, 282 at 144. Set before Fit, which reads it.
    progressWidth = MulDiv(188, dpiX, 96);
    hwnd = CreateWindowExW(WS_EX_TOPMOST, NOTIFICATION_WND_CLASS_NAME, message, WS_CHILD | 1, kMargin, kMargin, 0, 0,
                           parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        return;
    // Linked only now: messages sent during creation find no object and get the default handling.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ClearRtlLayout(hwnd);
    Fit(message, true);
    ShowWindow(hwnd, SW_SHOW);
}

// Measures the message as a single line, then adds the close box and the padding: a 100 by 13 text
// with a close box gives 120 by 16, so a window of 132 by 28. A new progress window is at least as
// wide as its bar plus padding.
void NotificationWnd::Fit(const WCHAR* message, bool init) {
    HDC hdc = GetDC(hwnd);
    HGDIOBJ oldFont = SelectObject(hdc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    RECT rc = {};
    DrawTextW(hdc, message, -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, oldFont);
    ReleaseDC(hwnd, hdc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (hasCancel) {
        h = h > kCloseBoxSize ? h : kCloseBoxSize;
        w += kCloseBoxSpace;
    }
    int dx, dy;
    if (!hasProgress) {
        dx = w + 2 * kPadding;
        dy = h + 2 * kPadding;
    } else if (init) {
        dx = (w > progressWidth ? w : progressWidth) + 2 * kPadding;
        dy = h + 2 * kPadding + kBarSpace;
    } else {
        // A running progress window is resized only when text and close box together outgrow the
        // bar; its height stays, as it already includes the bar.
        if (progressWidth >= w)
            return;
        RectI current = WindowRect(hwnd);
        dx = w + 2 * kPadding;
        dy = current.dy;
    }
    SetWindowPos(hwnd, nullptr, 0, 0, dx, dy, SWP_NOMOVE | SWP_NOZORDER);
}

void NotificationWnd::UpdateMessage(const WCHAR* message, UINT timeoutMs, bool highlight) {
    if (!hwnd)
        return;
    SetWindowTextW(hwnd, message);
    this->highlight = highlight;
    // Has to come before Fit, which reserves room for the close box by this flag.
    if (timeoutMs)
        hasCancel = false;
    ClearRtlLayout(hwnd);
    Fit(message, false);
    InvalidateRect(hwnd, nullptr, TRUE);
    // The same timer id replaces a running timer, so the full time starts again.
    if (timeoutMs)
        SetTimer(hwnd, kTimeoutTimerId, timeoutMs, nullptr);
}

bool NotificationWnd::UpdateProgress(int current, int total) {
    if (!TV_INVARIANT(kUnit, total > 0))
        total = 1;
    // The product is widened because current * 100 leaves the int range above about 21 million. 3
    // of 8 gives 37.
    progress = ClampValue(static_cast<int>(static_cast<long long>(current) * 100 / total), 0, 100);
    if (hasProgress && progressMsg) {
        WCHAR* message = str::Format(progressMsg, current, total);
        if (message)
            UpdateMessage(message, 0, false);
        free(message);
    }
    return isCanceled;
}

// The object may be deleted in here, by the list that holds it or directly, so callers must not
// touch it afterwards; WndProc returns at once.
void NotificationWnd::Close() {
    isCanceled = true;
    if (notificationCb)
        notificationCb->RemoveNotification(this);
    else
        delete this;
}

RectI NotificationWnd::CloseBoxRect() const {
    RectI r = ClientRect(hwnd);
    return RectI(r.dx - kCloseBoxSize - kPadding, kPadding, kCloseBoxSize, kCloseBoxSize);
}

void NotificationWnd::Paint() {
    PAINTSTRUCT ps;
    HDC target = BeginPaint(hwnd, &ps);
    RectI r = ClientRect(hwnd);
    {
        // The buffer's scope ends before EndPaint, while the target DC it is flushed to is still
        // valid.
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
        RectI inner(r.x + kPadding, r.y + kPadding, r.dx - 2 * kPadding, r.dy - 2 * kPadding);
        RectI textRc = inner;
        if (hasProgress)
            textRc.dy -= kBarSpace;
        if (hasCancel)
            textRc.dx -= kCloseBoxSpace;
        // The window text is the only copy of the message that is kept, so it is read back for
        // each paint.
        WCHAR* text = WindowText(hwnd);
        RECT trc = textRc.ToRECT();
        DrawTextW(hdc, text ? text : L"", -1, &trc, DT_SINGLELINE | DT_NOPREFIX);
        free(text);
        if (hasCancel) {
            RECT cb = CloseBoxRect().ToRECT();
            DrawFrameControl(hdc, &cb, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT);
        }
        if (hasProgress) {
            RectI bar(inner.x, inner.y + textRc.dy + 3, progressWidth, 5);
            HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
            OutlineRect(hdc, bar);
            SelectObject(hdc, oldPen);
            // The fill starts 2 pixels inside the bar and grows to the bar's width less 3: with a
            // width of 188, 50 percent gives 92 of 185 pixels.
            RECT fill = RectI(bar.x + 2, bar.y + 2, (progressWidth - 3) * progress / 100, 2).ToRECT();
            FillRect(hdc, &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        SelectObject(hdc, oldFont);
        buffer.Flush(target);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK NotificationWnd::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* wnd = reinterpret_cast<NotificationWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!wnd)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_NCDESTROY:
            // The parent went first: the list still holds the object.
            wnd->hwnd = nullptr;
            // With hwnd null the destructor will not destroy the window a second time.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        case WM_ERASEBKGND:
            // Paint covers the whole client area, so erasing first would only flicker.
            return 1;
        case WM_PAINT:
            wnd->Paint();
            return 0;
        case WM_SETCURSOR:
            if (wnd->hasCancel) {
                POINT pt;
                GetCursorPos(&pt);
                ScreenToClient(hwnd, &pt);
                if (wnd->CloseBoxRect().Contains(PointI(pt.x, pt.y))) {
                    SetCursor(LoadCursorW(nullptr, IDC_HAND));
                    return TRUE;
                }
            }
            break;
        case WM_LBUTTONUP:
            if (wnd->hasCancel &&
                wnd->CloseBoxRect().Contains(PointI(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) {
                wnd->Close();
                return 0;
            }
            break;
        case WM_TIMER:
            if (wParam == kTimeoutTimerId) {
                wnd->Close();
                return 0;
            }
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// ---- The stack ----

Notifications::~Notifications() {
    // Deleting directly, not through Close, leaves the list unchanged while it is walked.
    for (size_t i = 0; i < wnds.Count(); i++)
        delete wnds.At(i);
}

// Uses prev's current place, so prev has to be in position first. A prev at y 8 and 28 high puts
// wnd at 8 + 28 + 8 = 44; wnd keeps its x.
void Notifications::MoveBelow(NotificationWnd* prev, NotificationWnd* wnd) {
    RectI r = RectInParent(prev->hwnd);
    MoveTo(wnd->hwnd, RectInParent(wnd->hwnd).x, r.y + r.dy + kMargin);
}

void Notifications::Add(NotificationWnd* wnd, int groupId) {
    if (!wnd)
        return;
    // Old windows go first, so that the new one is placed under the last window that remains.
    if (groupId != 0)
        RemoveAllInGroup(groupId);
    wnd->groupId = groupId;
    wnd->notificationCb = this;
    if (wnds.Count() > 0)
        MoveBelow(wnds.Last(), wnd);
    wnds.Append(wnd);
}

// A window that is not in the list is left alone, not deleted. Those after the removed one move up
// in order, each under its already placed predecessor; when the first goes, its successor takes
// the top margin and the loop starts at 1.
void Notifications::RemoveNotification(NotificationWnd* wnd) {
    int idx = wnds.Find(wnd);
    if (idx < 0)
        return;
    wnds.RemoveAt(static_cast<size_t>(idx));
    size_t next = static_cast<size_t>(idx);
    if (idx == 0 && wnds.Count() > 0) {
        MoveTo(wnds.At(0)->hwnd, RectInParent(wnds.At(0)->hwnd).x, kMargin);
        next = 1;
    }
    for (size_t i = next; i < wnds.Count(); i++)
        MoveBelow(wnds.At(i - 1), wnds.At(i));
    delete wnd;
}

void Notifications::RemoveAllInGroup(int groupId) {
    // Backwards, because each removal shifts the later entries down by one.
    for (size_t i = wnds.Count(); i > 0; i--) {
        if (wnds.At(i - 1)->groupId == groupId)
            RemoveNotification(wnds.At(i - 1));
    }
}

NotificationWnd* Notifications::GetForGroup(int groupId) {
    for (size_t i = 0; i < wnds.Count(); i++) {
        if (wnds.At(i)->groupId == groupId)
            return wnds.At(i);
    }
    return nullptr;
}

// ---- The viewer's notifications ----

Notifications* ViewerNotifications(WindowInfo* win) {
    if (win && !win->notifications)
        win->notifications = new (std::nothrow) Notifications();
    return win ? win->notifications : nullptr;
}

void ShowNotification(WindowInfo* win, const WCHAR* text, bool autoDismiss, int group) {
    Notifications* list = ViewerNotifications(win);
    if (!list || !win->hwndCanvas || !text)
        return;
    auto* wnd = new (std::nothrow)
        NotificationWnd(win->hwndCanvas, text, autoDismiss ? kNotificationTimeoutMs : 0, list);
    if (!wnd)
        return;
    // The constructor cannot return a failure, so a null hwnd stands for it. Until Add the object
    // still belongs to this function.
    if (!wnd->hwnd) {
        delete wnd;
        return;
    }
    list->Add(wnd, group);
}

void RemoveNotifications(WindowInfo* win, int group) {
    if (win && win->notifications)
        win->notifications->RemoveAllInGroup(group);
}

bool HasNotification(WindowInfo* win, int group) {
    return win && win->notifications && win->notifications->GetForGroup(group) != nullptr;
}

void UpdatePageInfoNotification(WindowInfo* win, int pageNo) {
    // Only looks for an open window: neither the list nor a notification is created here.
    NotificationWnd* wnd = win && win->notifications ? win->notifications->GetForGroup(kNotifyGroupPageInfo) : nullptr;
    if (!wnd)
        return;
    WCHAR* text = PageInfoText(win, pageNo);
    if (text)
        wnd->UpdateMessage(text);
    free(text);
}
