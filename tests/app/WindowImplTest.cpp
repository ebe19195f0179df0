// The window layer's objects: the lookup of a window's object, and dialogs
// shown as property pages.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include "winkit/Dialog.h"
#include "winkit/Window.h"

namespace {

// Counts what reaches its handler; the count outlives the object.
class CountingWindow : public winkit::WindowImpl {
public:
    // The counter belongs to the caller and must live longer than this object, as messages are
    // still counted while the window is being destroyed.
    explicit CountingWindow(int& handled) : handled_(handled) {}
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) override {
        handled_++;
        // False leaves the message unhandled, so it goes on to the default processing or, for a
        // subclassed control, to the control's own procedure.
        return false;
    }

protected:
    const wchar_t* ClassName() const override { return L"TvTestCountingWindow"; }

private:
    int& handled_;
};

TEST(WindowImpl, AWindowsObjectIsFoundForCreatedAndSubclassedWindowsUntilTheyGo) {
    int handled = 0;
    CountingWindow created(handled);
    HWND hwnd = created.Create(nullptr, RECT{0, 0, 50, 50}, L"", WS_POPUP, 0);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(winkit::WindowImpl::FromHandle(hwnd), &created);

    // A child of the first window, so that destroying the parent later takes this control along.
    HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD, 0, 0, 20, 20, hwnd, nullptr, nullptr, nullptr);
    ASSERT_TRUE(edit);
    CountingWindow subclassed(handled);
    // The control exists but has no object yet, so the lookup must give null instead of some other
    // window's object.
    EXPECT_EQ(winkit::WindowImpl::FromHandle(edit), nullptr);
    ASSERT_TRUE(subclassed.SubclassWindow(edit));
    EXPECT_EQ(winkit::WindowImpl::FromHandle(edit), &subclassed);
    // Both objects add to the same counter, so only the growth across the next call tells that the
    // subclassed control's messages arrive.
    int beforeText = handled;
    SetWindowTextW(edit, L"abc");
    EXPECT_GT(handled, beforeText);
    wchar_t text[8] = {};
    GetWindowTextW(edit, text, 8);
    EXPECT_STREQ(text, L"abc");  // the control's own procedure still runs

    created.DestroyWindow();
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(subclassed.Hwnd(), nullptr);
    EXPECT_EQ(created.Hwnd(), nullptr);
    // The handle's value is kept after its window is gone; the lookup must not return the old
    // object for it.
    EXPECT_EQ(winkit::WindowImpl::FromHandle(hwnd), nullptr);
}

// Records the page it was made for and when it went.
class RecordingPage : public winkit::DialogImpl {
public:
    // The tests may pass 0 here, because the template then comes from memory and no resource is
    // looked up.
    explicit RecordingPage(UINT templateId) : winkit::DialogImpl(templateId) {}
    HWND initialised = nullptr;
    bool destroyed = false;

protected:
    BOOL OnInitDialog() override {
        initialised = Hwnd();
        return TRUE;
    }
    void OnDestroy() override { destroyed = true; }
};

TEST(DialogImpl, APropertyPageStartsAndEndsWithItsObject) {
    RecordingPage page(0);
    PROPSHEETPAGEW psp = page.PropertyPage();
    // A template of our own in memory: the page needs no resource.
    struct {
        DLGTEMPLATE header;
        // Three zero words after the header stand for no menu, the standard dialog class and an
        // empty title; the header's zero item count means no controls follow.
        WORD menu, windowClass, title;
    } tmpl = {};
    tmpl.header.style = WS_CHILD | DS_CONTROL;
    tmpl.header.cx = 100;
    tmpl.header.cy = 50;
    // With this flag the sheet reads pResource as a template in memory; without it the same union
    // would be taken as a resource name or number.
    psp.dwFlags |= PSP_DLGINDIRECT;
    psp.pResource = &tmpl.header;
    PROPSHEETHEADERW psh = {};
    psh.dwSize = sizeof(psh);
    // Modeless makes PropertySheetW return the sheet's window at once, hence the cast below; a
    // modal sheet would block the test until somebody closed it.
    psh.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
    psh.nPages = 1;
    psh.ppsp = &psp;
    auto sheet = reinterpret_cast<HWND>(PropertySheetW(&psh));
    ASSERT_TRUE(sheet);
    HWND current = PropSheet_GetCurrentPageHwnd(sheet);
    EXPECT_TRUE(current);
    EXPECT_EQ(page.initialised, current);
    EXPECT_EQ(page.Hwnd(), current);
    DestroyWindow(sheet);
    EXPECT_TRUE(page.destroyed);
    EXPECT_EQ(page.Hwnd(), nullptr);
}

}  // namespace
