// A main frame created inside the test process, with this thread's message
// loop registered, so that tests can send it commands and read its state.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "app/MainFrame.h"
#include "winkit/MessageLoop.h"

class FrameTest : public testing::Test {
protected:
    // The frame's normal placement during the tests.
    static constexpr RECT FRAME_RECT = {100, 80, 900, 680};

    void SetUp() override;
    void TearDown() override;

    HWND Frame() const { return frame_->Hwnd(); }
    void Command(UINT id) const;
    // A key pressed in the focused window (else the frame) and run as the
    // reader's loop runs it: the frame's filter (accelerators) first, then
    // translation and dispatch. With Alt held the keyboard sends system keys.
    void RunKeyPress(UINT vk, bool ctrl = false, bool shift = false, bool alt = false);
    static RECT WindowRectOf(HWND hwnd);

    winkit::MessageLoop loop_;
    std::unique_ptr<CMainFrame> frame_;
};

// Whether the rebar's band `index` is shown.
bool BandVisible(HWND rebar, int index);

bool operator==(const RECT& a, const RECT& b);
::std::ostream& operator<<(::std::ostream& os, const RECT& r);
