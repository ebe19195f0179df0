// One notification window: a message, optionally a progress bar and a
// close box, floating in the top-left corner of the viewer's canvas.
#pragma once
#include <windows.h>

#include "base/Geometry.h"
#include "winkit/Window.h"

#define NOTIFICATION_WND_CLASS_NAME L"MORVANE_PDF_NOTIFICATION_WINDOW"

// Space between the windows, and around the first.
constexpr int NOTIFICATION_MARGIN = 8;
// Hints with a time-out go after this long.
constexpr UINT NOTIFICATION_TIMEOUT_MS = 3000;

class NotificationWnd;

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

class NotificationWnd : public ProgressUpdateUI, public winkit::WindowImpl {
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

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // The window while it exists (the parent may destroy it first).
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

protected:
    const wchar_t* ClassName() const override { return NOTIFICATION_WND_CLASS_NAME; }
    void AdjustClass(WNDCLASSEXW& wc) const override;
    void OnFinalMessage(HWND) override { hwnd = nullptr; }

private:
    void Open(HWND parent, const WCHAR* message);
    void Fit(const WCHAR* message, bool init);
    RectI CloseBoxRect() const;
    bool OverCloseBox(PointI pt) const { return hasCancel && CloseBoxRect().Contains(pt); }

    void OnPaint();
    bool OnSetCursor();
    bool OnLButtonUp(PointI pt);
    bool OnTimer(UINT_PTR id);
};

