// Small windows floating in the canvas's top-left corner: hints that go by
// themselves, page information, and the progress of long work with a bar and
// a close box. They stack downwards; a window may belong to a group, and a
// new window of a group replaces the group's old ones. UI thread only.
#pragma once
#include <windows.h>

#include "TvPdfViewer/frame/NotificationWnd.h"
#include "base/Vec.h"

class WindowInfo;

// Groups: 0 none (several may coexist), and the groups below.
constexpr int NOTIFY_GROUP_HINT = 1;
constexpr int NOTIFY_GROUP_FIND = 2;
constexpr int NOTIFY_GROUP_PAGE_INFO = 4;
constexpr int NOTIFY_GROUP_PRINT = 5;

class Notifications : public NotificationWndCallback {
public:
    Notifications() = default;
    // Destroys every remaining window.
    ~Notifications() override;
    Notifications(const Notifications&) = delete;
    Notifications& operator=(const Notifications&) = delete;

    // Takes the window over; a group other than 0 replaces its old windows.
    void Add(NotificationWnd* wnd, int groupId);
    void RemoveNotification(NotificationWnd* wnd) override;
    void RemoveAllInGroup(int groupId);
    // The first window of the group, or none.
    NotificationWnd* GetForGroup(int groupId);
    bool Contains(NotificationWnd* wnd) { return wnd && wnds.Find(wnd) >= 0; }
    size_t Count() const { return wnds.Count(); }
    NotificationWnd* At(size_t i) { return wnds.At(i); }

private:
    void MoveBelow(NotificationWnd* prev, NotificationWnd* wnd);

    Vec<NotificationWnd*> wnds;
};

// The viewer's notifications (made on first use, deleted with the viewer).
Notifications* ViewerNotifications(WindowInfo* win);

// A message over win's canvas, going after 3 s when autoDismiss.
void ShowNotification(WindowInfo* win, const WCHAR* text, bool autoDismiss, int group);
void RemoveNotifications(WindowInfo* win, int group);
bool HasNotification(WindowInfo* win, int group);
// The page information notification, when shown, follows the current page.
void UpdatePageInfoNotification(WindowInfo* win, int pageNo);
