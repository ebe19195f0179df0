#include "TvPdfViewer/frame/Notifications.h"

#include <cstdlib>
#include <new>

#include "TvPdfViewer/canvas/ViewerKeyboard.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "base/StrUtil.h"
#include "winkit/WinUtil.h"

namespace {

// Position in the parent's client coordinates.
RectI RectInParent(HWND hwnd) { return MapRectToWindow(WindowRect(hwnd), nullptr, GetParent(hwnd)); }

void MoveTo(HWND hwnd, int x, int y) { SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }

}  // namespace

Notifications::~Notifications() {
    for (size_t i = 0; i < wnds.Count(); i++)
        delete wnds.At(i);
}

void Notifications::MoveBelow(NotificationWnd* prev, NotificationWnd* wnd) {
    RectI r = RectInParent(prev->hwnd);
    MoveTo(wnd->hwnd, RectInParent(wnd->hwnd).x, r.y + r.dy + NOTIFICATION_MARGIN);
}

void Notifications::Add(NotificationWnd* wnd, int groupId) {
    if (!wnd)
        return;
    if (groupId != 0)
        RemoveAllInGroup(groupId);
    wnd->groupId = groupId;
    wnd->notificationCb = this;
    if (wnds.Count() > 0)
        MoveBelow(wnds.Last(), wnd);
    wnds.Append(wnd);
}

void Notifications::RemoveNotification(NotificationWnd* wnd) {
    int idx = wnds.Find(wnd);
    if (idx < 0)
        return;
    wnds.RemoveAt(static_cast<size_t>(idx));
    size_t next = static_cast<size_t>(idx);
    if (idx == 0 && wnds.Count() > 0) {
        MoveTo(wnds.At(0)->hwnd, RectInParent(wnds.At(0)->hwnd).x, NOTIFICATION_MARGIN);
        next = 1;
    }
    for (size_t i = next; i < wnds.Count(); i++)
        MoveBelow(wnds.At(i - 1), wnds.At(i));
    delete wnd;
}

void Notifications::RemoveAllInGroup(int groupId) {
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
        NotificationWnd(win->hwndCanvas, text, autoDismiss ? NOTIFICATION_TIMEOUT_MS : 0, list);
    if (!wnd)
        return;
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
    NotificationWnd* wnd = win && win->notifications ? win->notifications->GetForGroup(NOTIFY_GROUP_PAGE_INFO) : nullptr;
    if (!wnd)
        return;
    WCHAR* text = PageInfoText(win, pageNo);
    if (text)
        wnd->UpdateMessage(text);
    free(text);
}
