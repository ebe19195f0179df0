// Small windows floating in the canvas's top-left corner: hints that go by
// themselves, page information, and the progress of long work with a bar and
// a close box. They stack downwards; a window may belong to a group, and a
// new window of a group replaces the group's old ones. UI thread only.
#pragma once
#include <windows.h>

#include "TvPdfViewer/utils/Geometry.h"
#include "TvPdfViewer/utils/Vec.h"

class WindowInfo;
class NotificationWnd;

#define NOTIFICATION_WND_CLASS_NAME L"MORVANE_PDF_NOTIFICATION_WINDOW"

// Groups: 0 none (several may coexist), and the groups below.
constexpr int kNotifyGroupHint = 1;
constexpr int kNotifyGroupFind = 2;
constexpr int kNotifyGroupPageInfo = 4;
constexpr int kNotifyGroupPrint = 5;
// Hints with a time-out go after this long.
constexpr UINT kNotificationTimeoutMs = 3000;

class ProgressUpdateUI {
public:
    virtual ~ProgressUpdateUI() = default;
    // True when the user asked to cancel.
    virtual bool UpdateProgress(int current, int total) = 0;
};

class NotificationWndCallback {
public:
    virtual ~NotificationWndCallback() = default;
    virtual void RemoveNotification(NotificationWnd* wnd) = 0;
};

class NotificationWnd : public ProgressUpdateUI {
public:
    // A message; without a time-out (0) it has a close box and stays until
    // it is clicked.
    NotificationWnd(HWND parent, const WCHAR* message, UINT timeoutMs, NotificationWndCallback* callback = nullptr);
    // A progress window: a bar and a close box; progressMsg is a format that
    // takes current and total (%d, %d).
    NotificationWnd(HWND parent, const WCHAR* progressMsg, NotificationWndCallback* callback = nullptr);
    ~NotificationWnd() override;
    NotificationWnd(const NotificationWnd&) = delete;
    NotificationWnd& operator=(const NotificationWnd&) = delete;

    void UpdateMessage(const WCHAR* message, UINT timeoutMs = 0, bool highlight = false);
    bool UpdateProgress(int current, int total) override;

    // Closes as the close box or the time-out does.
    void Close();
    // Of the window class, registered with the viewer's classes.
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND hwnd = nullptr;
    bool hasProgress = false;
    bool hasCancel = false;
    HFONT font = nullptr;
    bool highlight = false;
    NotificationWndCallback* notificationCb = nullptr;
    bool isCanceled = false;
    int progress = 0;
    int progressWidth = 0;
    WCHAR* progressMsg = nullptr;
    int groupId = 0;

private:
    void Create(HWND parent, const WCHAR* message);
    void Fit(const WCHAR* message, bool init);
    RectI CloseBoxRect() const;
    void Paint();
};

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
