// The main frame driven from inside: commands sent, messages pumped, state read back.
#include "app/FrameFixture.h"

#include <commctrl.h>

#include "app/FakeDocuments.h"
#include "app/ResourceIds.h"
#include "support/TestSupport.h"
#include "winkit/AppModule.h"

namespace {

// The buttons are addressed by command id, not by their position in the toolbar.
bool ButtonEnabled(HWND toolbar, UINT id) {
    return SendMessageW(toolbar, TB_ISBUTTONENABLED, id, 0) != 0;
}

// A title longer than 255 characters is cut to fit the buffer with its terminator. The zeroed
// buffer makes a window without a title give an empty string.
std::wstring TitleOf(HWND hwnd) {
    wchar_t title[256] = {};
    GetWindowTextW(hwnd, title, 256);
    return title;
}

TEST_F(FrameTest, EmptyFrameShowsNoDocumentState) {
    EXPECT_EQ(frame_->DocKind(), app::KindNone);
    EXPECT_EQ(TitleOf(Frame()), L"Tavrel Reader");
    EXPECT_EQ(frame_->ClientWindow(), frame_->BackViewWindow());
    EXPECT_TRUE(BandVisible(frame_->ReBar(), 0));
    EXPECT_TRUE(BandVisible(frame_->ReBar(), 1));
    EXPECT_FALSE(BandVisible(frame_->ReBar(), 2));
    EXPECT_FALSE(IsWindowVisible(frame_->HintWindow()));
}

TEST_F(FrameTest, IdleUpdateDisablesDocumentCommandsWithoutDocument) {
    frame_->OnIdle();
    for (UINT id : {ID_FILE_PROPERTIES, ID_FILE_CLOSE, ID_FULL_SCREEN, ID_FILE_PRINT,
                    ID_FILE_PAGE_SETUP, ID_FILE_PRINT_PREVIEW})
        EXPECT_FALSE(frame_->UIIsEnabled(id)) << id;
    EXPECT_TRUE(frame_->UIIsChecked(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(frame_->UIIsChecked(ID_FULL_SCREEN));
    for (UINT id : {ID_TB_PROPERTIES, ID_TB_FULL_SCREEN, ID_TB_PRINT})
        EXPECT_FALSE(ButtonEnabled(frame_->MainToolBar(), id)) << id;
    EXPECT_TRUE(ButtonEnabled(frame_->MainToolBar(), ID_TB_OPEN));
    // The preview's page buttons are enabled for everything but images.
    EXPECT_TRUE(ButtonEnabled(frame_->PreviewToolBar(), ID_PV_NEXT_PAGE));

    // The states reach menu items when their pop-up opens.
    HMENU file = GetSubMenu(frame_->Menu(), 0);
    SendMessageW(Frame(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    EXPECT_TRUE(GetMenuState(file, ID_FILE_PRINT, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(file, ID_FILE_PROPERTIES, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(file, ID_FILE_OPEN, MF_BYCOMMAND) & MF_GRAYED);
    HMENU view = GetSubMenu(frame_->Menu(), 1);
    SendMessageW(Frame(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 1);
    EXPECT_TRUE(GetMenuState(view, ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(FrameTest, FullScreenCoversTheScreenWithTheViewAndRestores) {
    RECT before = WindowRectOf(Frame());
    Command(ID_FULL_SCREEN);
    ASSERT_TRUE(testsupport::PumpPostedMessages());
    ASSERT_TRUE(frame_->IsFullScreen());

    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_EQ(WindowRectOf(frame_->BackViewWindow()), screen);
    EXPECT_TRUE(IsWindowVisible(frame_->HintWindow()));
    EXPECT_EQ(WindowRectOf(frame_->HintWindow()), (RECT{8, 8, 250, 46}));
    frame_->OnIdle();
    EXPECT_TRUE(frame_->UIIsChecked(ID_FULL_SCREEN));
    EXPECT_TRUE(frame_->UIIsChecked(ID_TB_FULL_SCREEN));

    // Escape on the frame leaves, like the toggle does.
    SendMessageW(Frame(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(frame_->IsFullScreen());
    EXPECT_FALSE(IsWindowVisible(frame_->HintWindow()));
    EXPECT_EQ(WindowRectOf(Frame()), before);

    Command(ID_TB_FULL_SCREEN);
    EXPECT_TRUE(frame_->IsFullScreen());
    Command(ID_FULL_SCREEN);
    EXPECT_FALSE(frame_->IsFullScreen());
    EXPECT_EQ(WindowRectOf(Frame()), before);
}

using testsupport::PumpUntil;

TEST_F(FrameTest, FullScreenHintShrinksAwayAfterItsDelay) {
    Command(ID_FULL_SCREEN);
    ASSERT_TRUE(testsupport::PumpPostedMessages());
    EXPECT_TRUE(IsWindowVisible(frame_->HintWindow()));
    // 2.5 s delay, then 39 steps of 20 ms.
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(frame_->HintWindow()); }));
    EXPECT_TRUE(frame_->IsFullScreen());
    RECT hint = WindowRectOf(frame_->HintWindow());
    EXPECT_EQ(hint.right - hint.left, 166);
    EXPECT_EQ(hint.bottom - hint.top, 0);
}

// The animation runs on timer ticks: starting it returns at once, with the
// hint still whole, and the frame answers messages while it shrinks.
TEST_F(FrameTest, HintAnimationDoesNotHoldTheUIThread) {
    Command(ID_FULL_SCREEN);
    SendMessageW(Frame(), WM_TIMER, 5, 0);  // the hint's delay is over
    EXPECT_TRUE(IsWindowVisible(frame_->HintWindow()));
    RECT hint = WindowRectOf(frame_->HintWindow());
    EXPECT_EQ(hint.right - hint.left, 242);
    ASSERT_TRUE(PumpUntil([&] { return WindowRectOf(frame_->HintWindow()).right - 8 < 242; }));
    ASSERT_TRUE(IsWindowVisible(frame_->HintWindow()));
    // Leaving in the middle stops it.
    Command(ID_FULL_SCREEN);
    EXPECT_FALSE(IsWindowVisible(frame_->HintWindow()));
    // A step timer still running would have ticked by now.
    ASSERT_TRUE(testsupport::PumpPastTimer(20));
    EXPECT_FALSE(IsWindowVisible(frame_->HintWindow()));
}

// Every key of the desktop passes the low-level hook: it lives only as long as
// full screen.
TEST_F(FrameTest, EscapeHookOnlyWhileFullScreen) {
    EXPECT_FALSE(frame_->HasEscapeHook());
    Command(ID_FULL_SCREEN);
    EXPECT_TRUE(frame_->HasEscapeHook());
    // Both ways out are tried, Escape here and the toggle command below, since each has to remove
    // the hook.
    SendMessageW(Frame(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(frame_->HasEscapeHook());
    Command(ID_TB_FULL_SCREEN);
    EXPECT_TRUE(frame_->HasEscapeHook());
    Command(ID_FULL_SCREEN);
    EXPECT_FALSE(frame_->HasEscapeHook());
}

// A placement is in work-area coordinates: with the taskbar at the top or the
// left, full screen must still put the view at the screen's corner.
TEST_F(FrameTest, FullScreenCoversTheScreenWhateverTheWorkArea) {
    RECT saved = {};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &saved, 0));
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    RECT screen = {0, 0, width, height};
    const RECT workAreas[] = {
        {0, 40, width, height},  // taskbar at the top
        {60, 0, width, height},  // at the left
        {0, 0, width, height - 40},
    };
    for (const RECT& work : workAreas) {
        RECT area = work;
        ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0));
        RECT before = WindowRectOf(Frame());
        Command(ID_FULL_SCREEN);
        ASSERT_TRUE(testsupport::PumpPostedMessages());
        EXPECT_EQ(WindowRectOf(frame_->BackViewWindow()), screen) << work;
        Command(ID_FULL_SCREEN);
        EXPECT_EQ(WindowRectOf(Frame()), before) << work;
    }
    SystemParametersInfoW(SPI_SETWORKAREA, 0, &saved, 0);

    // From a maximized frame, and back to it.
    ShowWindow(Frame(), SW_MAXIMIZE);
    Command(ID_FULL_SCREEN);
    ASSERT_TRUE(testsupport::PumpPostedMessages());
    EXPECT_EQ(WindowRectOf(frame_->BackViewWindow()), screen);
    EXPECT_FALSE(IsZoomed(Frame()));
    Command(ID_FULL_SCREEN);
    EXPECT_TRUE(IsZoomed(Frame()));
}

TEST_F(FrameTest, ToolbarToggleHidesTheBandAndGivesTheViewItsRoom) {
    // Hiding the band must move only the view's top edge: the view grows upwards while its bottom
    // stays.
    RECT viewBefore = WindowRectOf(frame_->BackViewWindow());
    Command(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(frame_->IsToolbarVisible());
    EXPECT_FALSE(BandVisible(frame_->ReBar(), 1));
    EXPECT_FALSE(BandVisible(frame_->ReBar(), 2));
    // No OnIdle comes between: the command itself has to update the check mark.
    EXPECT_FALSE(frame_->UIIsChecked(ID_VIEW_TOOLBAR));
    RECT viewHidden = WindowRectOf(frame_->BackViewWindow());
    EXPECT_LT(viewHidden.top, viewBefore.top);
    EXPECT_EQ(viewHidden.bottom, viewBefore.bottom);

    Command(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(frame_->IsToolbarVisible());
    EXPECT_TRUE(BandVisible(frame_->ReBar(), 1));
    EXPECT_TRUE(frame_->UIIsChecked(ID_VIEW_TOOLBAR));
    EXPECT_EQ(WindowRectOf(frame_->BackViewWindow()), viewBefore);
}

// A key as the frame's message filter sees it, with Ctrl held or not.
bool FilterConsumes(CMainFrame& frame, UINT message, WPARAM key, bool ctrl) {
    // Accelerators read Ctrl from the thread's key state, not from the message, so the state is
    // set for the call and put back afterwards. 0x80 is the bit for a key held down.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE saved = keys[VK_CONTROL];
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(keys);
    // The message is handed straight to the filter and never queued, so a key that is not consumed
    // goes nowhere else.
    MSG msg = {frame.Hwnd(), message, key, 0, 0, {0, 0}};
    bool consumed = frame.PreTranslateMessage(&msg);
    keys[VK_CONTROL] = saved;
    SetKeyboardState(keys);
    return consumed;
}

TEST_F(FrameTest, AcceleratorsUseTheDigitsOfBothKeyboardsWithCtrl) {
    EXPECT_TRUE(FilterConsumes(*frame_, WM_KEYDOWN, VK_NUMPAD0, true));
    EXPECT_TRUE(FilterConsumes(*frame_, WM_KEYDOWN, '0', true));
    EXPECT_FALSE(FilterConsumes(*frame_, WM_KEYDOWN, VK_NUMPAD0, false));
    EXPECT_TRUE(FilterConsumes(*frame_, WM_KEYDOWN, VK_LEFT, false));
    EXPECT_TRUE(FilterConsumes(*frame_, WM_CHAR, '+', false));
}

// Which command the accelerator table gives a key, or 0 for none.
class AcceleratorTable : public testing::Test {
protected:
    // Loads the table from the test program's own resources and makes a hidden window to receive
    // the commands. Its window procedure is replaced by RecordCommand, which notes the id of each
    // WM_COMMAND.
    void SetUp() override {
        HINSTANCE instance = winkit::Module().Instance();
        accel_ = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
        ASSERT_TRUE(accel_);
        target_ = CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  instance, nullptr);
        SetWindowLongPtrW(target_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordCommand));
    }
    void TearDown() override { DestroyWindow(target_); }

    // TranslateAcceleratorW sends WM_COMMAND and returns after it is handled, so sLastCommand is
    // set by then. Clearing it first makes an unbound key give 0 instead of the previous key's
    // command.
    UINT CommandFor(UINT message, WPARAM key, bool ctrl) {
        // Starting from zeroes leaves Shift and Alt up, so Ctrl alone decides between the entries.
        BYTE keys[256] = {};
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        sLastCommand = 0;
        MSG msg = {target_, message, key, 0, 0, {0, 0}};
        TranslateAcceleratorW(target_, accel_, &msg);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        return sLastCommand;
    }

    static LRESULT CALLBACK RecordCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_COMMAND)
            sLastCommand = LOWORD(wParam);
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    // Static because a window procedure is called without an object.
    static inline UINT sLastCommand = 0;
    HACCEL accel_ = nullptr;
    HWND target_ = nullptr;
};

TEST_F(AcceleratorTable, KeysGiveTheirCommands) {
    struct Key {
        UINT message;
        WPARAM key;
        bool ctrl;
        UINT command;
    } const keys[] = {
        {WM_KEYDOWN, VK_NUMPAD0, true, ID_ACTUAL_SIZE},
        {WM_KEYDOWN, '0', true, ID_ACTUAL_SIZE},
        {WM_KEYDOWN, VK_NUMPAD1, true, ID_FIT_PAGE},
        {WM_KEYDOWN, VK_NUMPAD2, true, ID_FIT_WIDTH},
        {WM_KEYDOWN, '1', true, ID_FIT_PAGE},
        {WM_KEYDOWN, '2', true, ID_FIT_WIDTH},
        {WM_KEYDOWN, '1', false, 0},
        {WM_KEYDOWN, VK_F5, false, ID_PRESENTATION},
        {WM_KEYDOWN, VK_F9, false, ID_VIEW_TOC},
        {WM_KEYDOWN, VK_ADD, true, ID_ZOOM_IN},
        {WM_KEYDOWN, VK_OEM_PLUS, true, ID_ZOOM_IN},
        {WM_CHAR, '+', false, ID_ZOOM_IN},
        {WM_CHAR, '-', false, ID_ZOOM_OUT},
        {WM_KEYDOWN, VK_OEM_MINUS, true, ID_ZOOM_OUT},
        {WM_KEYDOWN, VK_SUBTRACT, true, ID_ZOOM_OUT},
        {WM_KEYDOWN, 'F', true, ID_EDIT_FIND},
        {WM_KEYDOWN, VK_F3, false, ID_FIND_NEXT},
        {WM_KEYDOWN, 'O', true, ID_FILE_OPEN},
        {WM_KEYDOWN, 'P', true, ID_FILE_PRINT},
        {WM_KEYDOWN, 'G', true, ID_GOTO_PAGE},
        {WM_KEYDOWN, VK_F11, false, ID_FULL_SCREEN},
        {WM_KEYDOWN, VK_HOME, false, ID_FIRST_PAGE},
        {WM_KEYDOWN, VK_END, false, ID_LAST_PAGE},
        {WM_KEYDOWN, VK_LEFT, false, ID_PREV_PAGE},
        {WM_KEYDOWN, VK_RIGHT, false, ID_NEXT_PAGE},
        {WM_KEYDOWN, 'C', true, ID_EDIT_COPY},
        {WM_KEYDOWN, 'A', true, ID_EDIT_SELECT_ALL},
        {WM_KEYDOWN, 'A', false, 0},
    };
    for (const Key& k : keys)
        EXPECT_EQ(CommandFor(k.message, k.key, k.ctrl), k.command)
            << "key " << k.key << (k.ctrl ? " with Ctrl" : "");
}

// A second frame made as the reader's start makes it: the path is there
// before the window is.
class StartupOpenTest : public FrameTest {
protected:
    void TearDown() override {
        startup_.reset();
        FrameTest::TearDown();
    }
    CMainFrame& CreateWithPath(const wchar_t* path) {
        startup_ = std::make_unique<CMainFrame>();
        startup_->SetDocumentProvider(&documents_);
        startup_->SetDocPath(path);
        EXPECT_TRUE(startup_->CreateEx());
        return *startup_;
    }
    FakeDocuments documents_;
    std::unique_ptr<CMainFrame> startup_;
};

TEST_F(StartupOpenTest, StartupTimerTrimsThePathAndOpensNothingForWhiteSpace) {
    CMainFrame& frame = CreateWithPath(L" \t ");
    EXPECT_EQ(frame.DocPath(), L" \t ") << "handled inside the frame's creation";
    // Never shown, so never painted: the timer does not wait for a paint.
    EXPECT_TRUE(PumpUntil([&] { return frame.DocPath().empty(); }));
    EXPECT_EQ(documents_.loadCalls, 0);
    EXPECT_EQ(frame.DocKind(), app::KindNone);
}

// The command-line document opens once the empty frame, bars and background
// included, is on screen: never inside the frame's creation, and without
// waiting for the open timer.
TEST_F(StartupOpenTest, StartupDocumentOpensOnceTheEmptyFrameIsPainted) {
    CMainFrame& frame = CreateWithPath(L"  C:\\docs\\报告.txt\t");
    EXPECT_EQ(documents_.loadCalls, 0) << "opened inside the frame's creation";
    documents_.paintedBeforeOpen = {frame.Hwnd(), frame.BackViewWindow(), frame.MainToolBar()};
    ShowWindow(frame.Hwnd(), SW_SHOWNORMAL);
    ASSERT_TRUE(PumpUntil([&] { return frame.TextView() != nullptr; }, testsupport::PUMP_DEADLINE_MS,
                          testsupport::PumpedMessages::AllButTimers));
    EXPECT_EQ(documents_.loadCalls, 1);
    EXPECT_EQ(frame.DocPath(), L"C:\\docs\\报告.txt");
    EXPECT_EQ(documents_.unpaintedAtOpen, 0) << "windows of the empty frame not yet painted when the open began";
}

TEST_F(FrameTest, ExitCommandClosesTheFrameAndPostsQuitWithOne) {
    Command(ID_APP_EXIT);
    // The pump puts a quit message back for the loop after it: take it here.
    MSG msg = {};
    ASSERT_TRUE(PumpUntil([&] { return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0; }));
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_FALSE(IsWindow(Frame()));
}

TEST(HelpAndSupport, AddressesAreBesideTheExeAndOnTheSupportPath) {
    std::wstring help = CMainFrame::HelpFilePath();
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    // The + 1 keeps the backslash: C:\bin\tests.exe becomes C:\bin\, ready for the file name.
    dir.erase(dir.find_last_of(L'\\') + 1);
    EXPECT_EQ(help, dir + L"TvReader_Help.html");
    std::wstring support = CMainFrame::SupportPageAddress();
    // Both the scheme and the path's ending are 8 characters long; the host between them is left
    // open.
    EXPECT_EQ(support.substr(0, 8), L"https://");
    EXPECT_EQ(support.substr(support.size() - 8), L"/Service");
}

}  // namespace
