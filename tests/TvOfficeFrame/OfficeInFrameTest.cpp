// Office documents in the reader's frame: the document fills the background
// view, the frame's zoom, paging, print and page setup commands reach the
// server, and every bad input ends with the installation message and a frame
// without document, without hanging.
#include <string>
#include <vector>

#include "TvOfficeFrame/BoundedCall.h"
#include "app/DocumentProvider.h"
#include "app/ResourceIds.h"
#include "app/source/DocumentFixtures.h"
#include "TvOfficeFrame/OfficeFixtures.h"
#include "TvOfficeFrame/OfficeFrameFixture.h"
#include "support/DialogWatcher.h"
#include "support/TestSupport.h"

using namespace officetest;

namespace {

// A client rectangle starts at 0,0, so right and bottom are the width and height of the area.
RECT ClientOf(HWND hwnd) {
    RECT rc = {};
    GetClientRect(hwnd, &rc);
    return rc;
}

}  // namespace

TEST_F(OfficeInFrameTest, DocumentFillsTheBackgroundViewAndFollowsTheFrame) {
    FakeServer server;
    Open(0x101, CompoundDocument(L"{00020906-0000-0000-C000-000000000046}", L"年度报告"));
    // Asserted rather than expected, because the lines below go on to use the office frame.
    ASSERT_EQ(frame_->DocKind(), 0x101);
    ASSERT_NE(frame_->OfficeFrame(), nullptr);
    wchar_t title[128] = {};
    GetWindowTextW(Frame(), title, 128);
    // The caption carries the file name, not the string 年度报告 that went into the compound document.
    EXPECT_STREQ(title, L"报告.doc - Tavrel Reader");
    EXPECT_EQ(frame_->ClientWindow(), frame_->BackViewWindow());
    HWND serverWindow = frame_->OfficeFrame()->ServerWindow();
    ASSERT_NE(serverWindow, nullptr);
    EXPECT_TRUE(IsChild(frame_->BackViewWindow(), serverWindow));
    // The server's window may reach its place only after Open has returned, so messages are pumped
    // and both rectangles are read anew on each try.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return RectIn(serverWindow, frame_->BackViewWindow()) == ClientOf(frame_->BackViewWindow()); }));

    // The frame grows: the background view and the document with it.
    SetWindowPos(Frame(), nullptr, 0, 0, 1000, 700, SWP_NOMOVE | SWP_NOZORDER);
    // Read straight after SetWindowPos without pumping: the frame has to lay out its background
    // view within that call, and only the server's window is given time to follow.
    RECT view = ClientOf(frame_->BackViewWindow());
    // Without this check the comparison below would also pass if view and document had both kept
    // an old size of 900 or less.
    EXPECT_GT(view.right, 900);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return RectIn(serverWindow, frame_->BackViewWindow()) == view; }));

    // Closing the document ends the server.
    Command(ID_FILE_CLOSE);
    ExpectNoDocument();
    EXPECT_TRUE(server.WaitForExit());
}

TEST_F(OfficeInFrameTest, ZoomStepsFromTheDocumentsOwnZoom) {
    FakeServer server;
    Open(0x101, CompoundDocument(L"{00020906-0000-0000-C000-000000000046}", L"Zoom"));
    ASSERT_NE(frame_->OfficeFrame(), nullptr);
    // A logged put ends with the type and value of its argument, so I4:120 is the 32-bit integer
    // 120.
    const std::string percentage = "invoke ActiveWindow.ActivePane.View.Zoom.Percentage put ";
    const std::string pageFit = "invoke ActiveWindow.ActivePane.View.Zoom.PageFit put ";
    const struct {
        UINT command;
        std::string call;
    } steps[] = {
        {ID_ZOOM_IN, percentage + "I4:120"},  // 100 * 1.2
        {ID_TB_ZOOM_OUT, percentage + "I4:99"},  // 120 / 1.2 truncated
        {ID_ACTUAL_SIZE, percentage + "I4:100"},
        {ID_TB_FIT_PAGE, pageFit + "I4:1"},
        {ID_FIT_WIDTH, pageFit + "I4:2"},
    };
    // The steps share one document and depend on their order: zooming in takes 100 to 120, and
    // zooming out starts from that 120 and must put 99, not 100. The remaining steps set a fixed
    // value.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.call);
        // Emptied before every command, so that the last call found below belongs to this step and
        // not to opening or to the step before.
        server.ClearLog();
        Command(step.command);
        std::vector<std::string> calls = server.Calls();
        ASSERT_FALSE(calls.empty());
        // Only the last call is compared; others may come before it within the same command.
        EXPECT_EQ(step.call, calls.back()) << Join(calls);
    }
}

TEST_F(OfficeInFrameTest, PagingPrintAndPageSetupCommands) {
    FakeServer server;
    Open(0x101, CompoundDocument(L"{00020906-0000-0000-C000-000000000046}", L"Pages"));
    ASSERT_NE(frame_->OfficeFrame(), nullptr);
    // The two PageScroll arguments are the pages to go down and up, so next is 1,0 and previous is
    // 0,1. The menu and toolbar print commands must lead to the same exec line.
    const struct {
        UINT command;
        std::string call;
    } steps[] = {
        {ID_NEXT_PAGE, "invoke ActiveWindow.ActivePane.PageScroll call I4:1,I4:0"},
        {ID_TB_PREV_PAGE, "invoke ActiveWindow.ActivePane.PageScroll call I4:0,I4:1"},
        {ID_FILE_PRINT, "exec 6 1"},
        {ID_TB_PRINT, "exec 6 1"},
        {ID_FILE_PAGE_SETUP, "exec 8 1"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.call);
        server.ClearLog();
        Command(step.command);
        std::vector<std::string> calls = server.Calls();
        // Stops the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(step.call, calls.back()) << Join(calls);
    }
}

TEST_F(OfficeInFrameTest, PowerPointPageSetupIsNotOffered) {
    FakeServer server;
    Open(0x104, CompoundDocument(L"{64818D10-4F9B-11CF-86EA-00AA00B929E8}", L"Slides"), L"幻灯片.ppt");
    ASSERT_NE(frame_->OfficeFrame(), nullptr);
    // Drops the calls made while loading; the empty log at the end then shows that the command was
    // turned down without asking the server.
    server.ClearLog();
    // Must exist before the command is sent: the warning is modal, and the watcher is what records
    // and cancels it.
    testsupport::DialogWatcher watcher;
    Command(ID_FILE_PAGE_SETUP);
    ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
    EXPECT_EQ(watcher.SeenDialogs()[0].caption, L"警告");
    EXPECT_EQ(watcher.SeenDialogs()[0].text, L"不支持进行页面设置！");
    EXPECT_TRUE(server.Calls().empty()) << Join(server.Calls());
}

TEST_F(OfficeInFrameTest, BadInputEndsWithTheInstallationMessage) {
    // Calls to a hung server give up after this long.
    office::SetServerCallLimit(3000);
    struct Case {
        const char* what;
        int kind;
        std::string bytes;
        std::wstring options;
        // The product name in the message follows the kind, 0x102 giving Excel for instance. Kind
        // 0x120 has no name, which leaves two blanks in a row.
        std::wstring message;
    } cases[] = {
        {"not a compound file", 0x101, "这不是复合文档", L"",
         L"请确认您已经正确安装 Microsoft Office Word 软件！"},
        {"a kind with no class", 0x120, CompoundDocument(L"{00020906-0000-0000-C000-000000000046}", L"x"), L"",
         L"请确认您已经正确安装 Microsoft Office  软件！"},
        {"refused activation", 0x102, CompoundDocument(L"{00020820-0000-0000-C000-000000000046}", L"x"), L"refuse",
         L"请确认您已经正确安装 Microsoft Office Excel 软件！"},
        {"crash while loading", 0x110, CompoundDocument(L"{00021A14-0000-0000-C000-000000000046}", L"x"),
         L"crash-load", L"请确认您已经正确安装 Microsoft Office Visio 软件！"},
        {"hang while loading", 0x108, CompoundDocument(L"{74B78F3A-C8C8-11D1-BE11-00C04FB6FAF1}", L"x"),
         L"hang-load", L"请确认您已经正确安装 Microsoft Office Project 软件！"},
        {"hang while activating", 0x101, CompoundDocument(L"{00020906-0000-0000-C000-000000000046}", L"x"),
         L"hang-activate", L"请确认您已经正确安装 Microsoft Office Word 软件！"},
    };
    // Each case has its own server and watcher but the same reader frame, so a failure must also
    // leave the frame able to open the next document.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(c.options);
        testsupport::DialogWatcher watcher;
        Open(c.kind, c.bytes);
        // Exactly one message: a failure reported at two levels would fail here.
        ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
        EXPECT_EQ(watcher.SeenDialogs()[0].caption, L"错误");
        EXPECT_EQ(watcher.SeenDialogs()[0].text, c.message);
        ExpectNoDocument();
        if (c.options == L"refuse") {
            EXPECT_TRUE(server.WaitForExit()) << "a refusing server is released all the same";
        }
    }
    // The limit is not tied to the fixture, so it is set back for the tests that follow.
    office::SetServerCallLimit(60000);
}

TEST_F(OfficeInFrameTest, ServerThatHangsOnAViewCommandIsClosed) {
    office::SetServerCallLimit(3000);
    // Zooming and paging both begin by asking for ActiveWindow, so the same hanging call stops
    // either command.
    for (UINT command : {ID_ZOOM_IN, ID_NEXT_PAGE}) {
        SCOPED_TRACE(command);
        FakeServer server(L"hang-invoke");
        Open(0x101, CompoundDocument(L"{00020906-0000-0000-C000-000000000046}", L"Zoom"));
        ASSERT_NE(frame_->OfficeFrame(), nullptr);
        // Created after Open, so it counts only dialogs that the command brings up.
        testsupport::DialogWatcher watcher;
        Command(command);
        // Shows that the command got as far as the hanging call, so the message below comes from
        // the hang and not from an earlier failure.
        EXPECT_TRUE(server.HasLineStartingWith("invoke ActiveWindow hanging")) << Join(server.Lines());
        ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
        EXPECT_EQ(watcher.SeenDialogs()[0].caption, L"错误");
        EXPECT_EQ(watcher.SeenDialogs()[0].text, L"请确认您已经正确安装 Microsoft Office Word 软件！");
        ExpectNoDocument();
    }
    office::SetServerCallLimit(60000);
}

TEST_F(OfficeInFrameTest, ServerThatCrashesOrHangsWhileClosing) {
    office::SetServerCallLimit(3000);
    for (const wchar_t* options : {L"crash-close", L"hang-close"}) {
        // Copying character by character is enough to narrow the options, which are plain ASCII.
        SCOPED_TRACE(std::string(options, options + wcslen(options)));
        FakeServer server(options);
        Open(0x101, CompoundDocument(L"{00020906-0000-0000-C000-000000000046}", L"Closing"));
        ASSERT_NE(frame_->OfficeFrame(), nullptr);
        testsupport::DialogWatcher watcher;
        Command(ID_FILE_CLOSE);  // returns: the test would time out otherwise
        // The server logged the close request, so it was reached before it crashed or hung.
        EXPECT_TRUE(server.HasLine("close 1"));
        // Unlike a failed view command, a failed close is not reported to the user.
        EXPECT_TRUE(watcher.SeenDialogs().empty());
        ExpectNoDocument();
    }
    office::SetServerCallLimit(60000);
}

TEST_F(OfficeInFrameTest, PackagesThatReachOutAreRefusedBeforeAnyServerStarts) {
    // Through the reader's own file source, as a user opens them.
    frame_->SetDocumentProvider(&app::FileDocuments());
    testsupport::TempDir dir;
    fixtures::ZipBuilder control = fixtures::WordPackage();
    // The two packages differ in this one entry, so the different outcomes can only come from the
    // control.
    control.AddStored("word/activeX/activeX1.xml", "<ax:ocx/>");
    fixtures::ZipBuilder plain = fixtures::WordPackage();
    // The refused package goes first, so the plain one also shows that the frame still opens
    // documents after a refusal.
    for (bool reachesOut : {true, false}) {
        SCOPED_TRACE(reachesOut ? "control" : "plain");
        FakeServer server;
        testsupport::DialogWatcher watcher;
        frame_->SetDocPath(dir.Write(reachesOut ? L"控件.docx" : L"普通.docx",
                                     (reachesOut ? control : plain).Build()));
        frame_->OpenDocument();
        if (reachesOut) {
            ASSERT_EQ(1u, watcher.SeenDialogs().size());
            EXPECT_EQ(L"文件格式错误，打开失败！", watcher.SeenDialogs()[0].text);
            ExpectNoDocument();
            EXPECT_TRUE(server.Processes().empty()) << "no server was started";
        } else {
            EXPECT_TRUE(watcher.SeenDialogs().empty());
            EXPECT_EQ(app::KindWord, frame_->DocKind()) << "the same package without the control opens";
            Command(ID_FILE_CLOSE);
        }
    }
}
