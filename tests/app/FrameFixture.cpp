#include "app/FrameFixture.h"

#include <commctrl.h>

#include <ostream>

#include "winkit/PrivateHeap.h"
#include "support/TestSupport.h"
#include "winkit/AppModule.h"

void FrameTest::SetUp() {
    // As at the reader's start: its own objects come from the private heap.
    winkit::CreatePrivateHeap();
    winkit::Module().AddMessageLoop(&loop_);
    frame_ = std::make_unique<CMainFrame>();
    ASSERT_TRUE(frame_->CreateEx());
    SetWindowPos(Frame(), nullptr, FRAME_RECT.left, FRAME_RECT.top,
                 FRAME_RECT.right - FRAME_RECT.left, FRAME_RECT.bottom - FRAME_RECT.top,
                 SWP_NOZORDER);
    ShowWindow(Frame(), SW_SHOWNORMAL);
    SetForegroundWindow(Frame());
    ASSERT_TRUE(testsupport::PumpUntil([this] { return GetForegroundWindow() == Frame(); }));
    ASSERT_TRUE(testsupport::PumpPostedMessages());
}

void FrameTest::TearDown() {
    frame_.reset();
    // Destroying the frame posts the quit message meant for the reader's loop.
    MSG msg;
    // Left in the queue, that message could end the message pumping of the next test.
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    winkit::Module().RemoveMessageLoop();
}

void FrameTest::Command(UINT id) const { SendMessageW(Frame(), WM_COMMAND, id, 0); }

namespace {

void SetModifierKeys(bool ctrl, bool shift, bool alt) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
    keys[VK_MENU] = keys[VK_LMENU] = alt ? 0x80 : 0;
    SetKeyboardState(keys);
}

}  // namespace

void FrameTest::RunKeyPress(UINT vk, bool ctrl, bool shift, bool alt) {
    SetModifierKeys(ctrl, shift, alt);
    LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
    LPARAM context = alt ? LPARAM(1) << 29 : 0;
    HWND focus = GetFocus() ? GetFocus() : Frame();
    PostMessageW(focus, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, scan | 1 | context);
    PostMessageW(focus, alt ? WM_SYSKEYUP : WM_KEYUP, vk, scan | 1 | context | (LPARAM(3) << 30));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (loop_.PreTranslateMessage(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    SetModifierKeys(false, false, false);
}

RECT FrameTest::WindowRectOf(HWND hwnd) {
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    return rc;
}

bool BandVisible(HWND rebar, int index) {
    REBARBANDINFOW band = {};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_STYLE;
    SendMessageW(rebar, RB_GETBANDINFOW, index, reinterpret_cast<LPARAM>(&band));
    return !(band.fStyle & RBBS_HIDDEN);
}

// RECT is a global type, so argument-dependent lookup finds this operator and the one below in the
// global namespace.
bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
