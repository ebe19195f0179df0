// While a call into the Office server runs, COM pumps this thread's messages:
// a close, a resize or an open that arrives then waits until the call is over
// (the host's objects are on the stack), and is carried out afterwards.
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "app/ResourceIds.h"
#include "TvOfficeFrame/OfficeFixtures.h"
#include "TvOfficeFrame/OfficeFrameFixture.h"
#include "support/DialogWatcher.h"
#include "support/TestSupport.h"

using namespace officetest;

namespace {

const wchar_t WORD_CLASS[] = L"{00020906-0000-0000-C000-000000000046}";

// Runs a test's action on this thread while a call into the server is under
// way: a helper thread waits until `started` holds and then sends the action
// here. (Wine's COM modal loop dispatches sent messages only; Windows' also
// dispatches posted ones, which take the same paths in the frame.)
class Probe {
public:
    static constexpr UINT RUN_MESSAGE = WM_APP + 7;

    Probe() {
        static bool registered = false;
        if (!registered) {
            WNDCLASSEXW wc = {};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"TavrelReentryProbe";
            RegisterClassExW(&wc);
            registered = true;
        }
        hwnd_ = CreateWindowExW(0, L"TavrelReentryProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Probe() {
        Join();
        DestroyWindow(hwnd_);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    void RunWhen(std::function<bool()> started, std::function<void()> action) {
        action_ = std::move(action);
        helper_ = std::thread([this, started] {
            testsupport::PumpUntil(started, 15000, testsupport::PumpedMessages::None);
            DWORD_PTR result = 0;
            SendMessageTimeoutW(hwnd_, RUN_MESSAGE, 0, 0, SMTO_BLOCK, 15000, &result);
        });
    }
    // True once the action ran; waits for the helper first.
    bool Ran() {
        Join();
        return ran_;
    }

private:
    void Join() {
        if (helper_.joinable())
            helper_.join();
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Probe*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (msg == RUN_MESSAGE && self) {
            self->ran_ = true;
            self->action_();
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    HWND hwnd_ = nullptr;
    std::function<void()> action_;
    std::thread helper_;
    bool ran_ = false;
};

// The position of the first line starting with `prefix`, or -1.
int LineIndex(const FakeServer& server, const std::string& prefix) {
    std::vector<std::string> lines = server.Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(0, prefix.size(), prefix) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

RECT ClientOf(HWND hwnd) {
    RECT rc = {};
    GetClientRect(hwnd, &rc);
    return rc;
}

const char PAGE_SCROLLED[] = "invoke ActiveWindow.ActivePane.PageScroll call";

}  // namespace

class OfficeReentryTest : public OfficeInFrameTest {
protected:
    // Pages the open Word document while its server takes its time over each
    // automation call; `action` runs inside the paging's call. False when the
    // paging was over before the action ran.
    bool RunInsidePaging(const FakeServer& server, const std::function<void()>& action) {
        server.ClearLog();
        Probe probe;
        bool inCall = false;
        probe.RunWhen([&] { return server.HasLine("invoke ActiveWindow slow"); },
                      [&] {
                          inCall = LineIndex(server, PAGE_SCROLLED) < 0;
                          action();
                      });
        Command(ID_NEXT_PAGE);
        return probe.Ran() && inCall;
    }
};

TEST_F(OfficeReentryTest, ACommandsCallHoldsResizingUntilItReturns) {
    FakeServer server(L"slow-invoke=300");
    Open(0x101, CompoundDocument(WORD_CLASS, L"翻页"));
    ASSERT_NE(frame_->OfficeFrame(), nullptr);
    HWND serverWindow = frame_->OfficeFrame()->ServerWindow();
    ASSERT_NE(serverWindow, nullptr);
    ASSERT_TRUE(RunInsidePaging(server, [&] {
        SetWindowPos(Frame(), nullptr, 0, 0, 1000, 700, SWP_NOMOVE | SWP_NOZORDER);
    })) << Join(server.Lines());
    // The document follows the new size, with the call's own calls all done first.
    RECT view = ClientOf(frame_->BackViewWindow());
    EXPECT_GT(view.right, 900);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return RectIn(serverWindow, frame_->BackViewWindow()) == view; }))
        << Join(server.Lines());
    int resized = LineIndex(server, "setrect 0,0," + std::to_string(view.right));
    EXPECT_GT(resized, LineIndex(server, PAGE_SCROLLED)) << Join(server.Lines());
}

TEST_F(OfficeReentryTest, ACommandsCallHoldsClosingAndOpeningUntilItReturns) {
    FakeServer server(L"slow-invoke=300");
    Open(0x101, CompoundDocument(WORD_CLASS, L"翻页"));
    ASSERT_NE(frame_->OfficeFrame(), nullptr);
    bool openedAfterClose = false;
    testsupport::DialogWatcher watcher([&](HWND) { openedAfterClose = frame_->OfficeFrame() == nullptr; });
    ASSERT_TRUE(RunInsidePaging(server, [&] {
        SendMessageW(Frame(), WM_COMMAND, ID_FILE_OPEN, 0);
        SendMessageW(Frame(), WM_COMMAND, ID_FILE_CLOSE, 0);
    })) << Join(server.Lines());
    // The close came once the call was over, then the open dialog.
    ExpectNoDocument();
    EXPECT_GT(LineIndex(server, "close 1"), LineIndex(server, PAGE_SCROLLED)) << Join(server.Lines());
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !watcher.SeenDialogs().empty(); })) << "the open dialog follows";
    EXPECT_TRUE(openedAfterClose);
}

TEST_F(OfficeReentryTest, AResizesCallHoldsClosingUntilItReturns) {
    const struct {
        const char* what;
        UINT msg;
        WPARAM wParam;
        SIZE size;  // the frame's new size, each a change
    } ways[] = {
        {"close command", WM_COMMAND, ID_FILE_CLOSE, {700, 500}},
        {"window closed", WM_CLOSE, 0, {760, 540}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        if (!frame_) {
            FrameTest::TearDown();
            SetUp();
        }
        FakeServer server(L"slow-resize=400");
        Open(0x101, CompoundDocument(WORD_CLASS, L"缩放"));
        ASSERT_NE(frame_->OfficeFrame(), nullptr);
        server.ClearLog();
        Probe probe;
        bool inCall = false;
        bool keptInCall = false;
        probe.RunWhen([&] { return server.HasLine("setrect slow"); },
                      [&] {
                          inCall = !server.HasLine("setrect slow done");
                          SendMessageW(Frame(), way.msg, way.wParam, 0);
                          keptInCall = frame_ && IsWindow(frame_->Hwnd()) && frame_->OfficeFrame() != nullptr;
                      });
        HWND hwnd = Frame();
        SetWindowPos(hwnd, nullptr, 0, 0, way.size.cx, way.size.cy, SWP_NOMOVE | SWP_NOZORDER);
        ASSERT_TRUE(probe.Ran());
        ASSERT_TRUE(inCall) << Join(server.Lines());
        EXPECT_TRUE(keptInCall) << "the document and the window stay while the resize runs";
        // Carried out once the resize is over.
        EXPECT_TRUE(server.WaitForLine("close 1")) << Join(server.Lines());
        EXPECT_GT(LineIndex(server, "close 1"), LineIndex(server, "setrect slow done")) << Join(server.Lines());
        if (way.msg == WM_CLOSE) {
            EXPECT_TRUE(testsupport::PumpUntil([&] { return !IsWindow(hwnd); }));
            frame_.reset();
        } else {
            EXPECT_TRUE(testsupport::PumpUntil([&] { return frame_->OfficeFrame() == nullptr; }));
            ExpectNoDocument();
        }
        EXPECT_TRUE(server.WaitForExit());
    }
}
