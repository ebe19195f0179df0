// The notification windows over the viewer's canvas: stacking, groups that
// replace each other, the time-out, the close box and progress.
#include <windows.h>

#include "TvPdfViewer/frame/Notifications.h"
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "winkit/WinUtil.h"
#include "ViewerHost.h"

namespace {

Notifications* List() { return ViewerNotifications(gWindow); }

// Top-left corner of a notification in the canvas.
PointI Position(NotificationWnd* wnd) {
    RectI r = MapRectToWindow(WindowRect(wnd->hwnd), nullptr, gWindow->hwndCanvas);
    return PointI(r.x, r.y);
}

int Bottom(NotificationWnd* wnd) {
    RectI r = MapRectToWindow(WindowRect(wnd->hwnd), nullptr, gWindow->hwndCanvas);
    return r.y + r.dy;
}

// A progress window added the way the search adds its own.
NotificationWnd* AddProgress(int group) {
    auto* wnd = new NotificationWnd(gWindow->hwndCanvas, L"正在搜索第%d页/共%d页", List());
    List()->Add(wnd, group);
    return wnd;
}

void ClickCloseBox(NotificationWnd* wnd) {
    RectI r = ClientRect(wnd->hwnd);
    SendMessageW(wnd->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(r.dx - 14, 14));
}

class NotificationsTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        ASSERT_TRUE(Load(BarPagesPdf(3)));
    }
};

}  // namespace

TEST_F(NotificationsTest, WindowsStackDownwardsAndAGroupReplacesItsOldWindow) {
    ShowNotification(gWindow, L"first hint", false, NOTIFY_GROUP_HINT);
    ShowNotification(gWindow, L"second hint", false, NOTIFY_GROUP_HINT);
    ASSERT_EQ(1u, List()->Count());
    NotificationWnd* hint = List()->GetForGroup(NOTIFY_GROUP_HINT);
    wchar_t title[64] = {};
    GetWindowTextW(hint->hwnd, title, 64);
    EXPECT_STREQ(L"second hint", title);
    EXPECT_EQ(PointI(8, 8), Position(hint));
    wchar_t className[64] = {};
    GetClassNameW(hint->hwnd, className, 64);
    EXPECT_STREQ(L"MORVANE_PDF_NOTIFICATION_WINDOW", className);
    EXPECT_TRUE(IsWindowVisible(hint->hwnd));

    // Page information below the find progress; it moves up when the
    // progress window goes, and a window of group 0 does not replace another.
    RemoveNotifications(gWindow, NOTIFY_GROUP_HINT);
    NotificationWnd* progress = AddProgress(NOTIFY_GROUP_FIND);
    ShowNotification(gWindow, L"页码: 1 / 3", false, NOTIFY_GROUP_PAGE_INFO);
    NotificationWnd* info = List()->GetForGroup(NOTIFY_GROUP_PAGE_INFO);
    EXPECT_EQ(PointI(8, Bottom(progress) + 8), Position(info));
    ShowNotification(gWindow, L"no group", false, 0);
    ShowNotification(gWindow, L"no group either", false, 0);
    ASSERT_EQ(4u, List()->Count());
    NotificationWnd* last = List()->At(3);
    EXPECT_EQ(Bottom(List()->At(2)) + 8, Position(last).y);

    ClickCloseBox(progress);
    ASSERT_EQ(3u, List()->Count());
    EXPECT_FALSE(List()->Contains(progress));
    EXPECT_EQ(PointI(8, 8), Position(info));
    EXPECT_EQ(Bottom(info) + 8, Position(List()->At(1)).y);
    EXPECT_EQ(Bottom(List()->At(1)) + 8, Position(last).y);
    EXPECT_TRUE(HasNotification(gWindow, NOTIFY_GROUP_PAGE_INFO));
    EXPECT_FALSE(HasNotification(gWindow, NOTIFY_GROUP_FIND));
}

TEST_F(NotificationsTest, AHintWithATimeOutGoesByItselfOneWithoutStaysUntilClosed) {
    ShowNotification(gWindow, L"stays", false, NOTIFY_GROUP_HINT);
    ShowNotification(gWindow, L"goes", true, NOTIFY_GROUP_PAGE_INFO);
    NotificationWnd* stays = List()->GetForGroup(NOTIFY_GROUP_HINT);
    EXPECT_TRUE(stays->hasCancel);
    EXPECT_FALSE(List()->GetForGroup(NOTIFY_GROUP_PAGE_INFO)->hasCancel);
    ASSERT_TRUE(PumpUntil([] { return !HasNotification(gWindow, NOTIFY_GROUP_PAGE_INFO); }));
    EXPECT_TRUE(HasNotification(gWindow, NOTIFY_GROUP_HINT));

    // A click beside the close box does nothing; on it, the window goes.
    SendMessageW(stays->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(HasNotification(gWindow, NOTIFY_GROUP_HINT));
    ClickCloseBox(stays);
    EXPECT_FALSE(HasNotification(gWindow, NOTIFY_GROUP_HINT));
    EXPECT_EQ(0u, List()->Count());
}

TEST_F(NotificationsTest, ProgressIsClampedAndAWiderTextWidensTheWindow) {
    NotificationWnd* wnd = AddProgress(NOTIFY_GROUP_FIND);
    RectI initial = WindowRect(wnd->hwnd);
    EXPECT_EQ(wnd->progressWidth + 12, initial.dx);

    struct Case {
        int current, total, progress;
    } cases[] = {{1, 4, 25}, {150, 100, 100}, {-3, 10, 0}, {3, 0, 100}};
    for (const Case& c : cases) {
        EXPECT_FALSE(wnd->UpdateProgress(c.current, c.total));
        EXPECT_EQ(c.progress, wnd->progress) << c.current << "/" << c.total;
    }
    wchar_t title[64] = {};
    GetWindowTextW(wnd->hwnd, title, 64);
    EXPECT_STREQ(L"正在搜索第3页/共1页", title);
    EXPECT_EQ(initial.dx, WindowRect(wnd->hwnd).dx);

    // A text wider than the bar widens the window, keeping its height.
    const wchar_t* wide = L"正在搜索一个很长很长很长很长很长很长很长很长很长很长很长很长的文档";
    wnd->UpdateMessage(wide);
    RectI widened = WindowRect(wnd->hwnd);
    EXPECT_GT(widened.dx, initial.dx);
    EXPECT_EQ(initial.dy, widened.dy);

    // The close box cancels: the owner sees it on its next update.
    ClickCloseBox(wnd);
    EXPECT_FALSE(List()->Contains(wnd));
}
