// The keys of a PDF document in the reader: real key messages through the
// frame's message filter (its accelerators first), then to the viewer.
#include <cstdio>

#include "app/FakeDocuments.h"
#include "app/FrameFixture.h"
#include "app/ResourceIds.h"
#include "support/TestSupport.h"
#include "TvPdfViewer/PdfXpsFrame.h"
#include "TvPdfViewer/find/Search.h"
#include "TvPdfViewer/frame/ViewerResources.h"
#include "TvPdfViewer/DialogDriver.h"

namespace {

using testsupport::ClipboardText;
using testsupport::PumpUntil;

constexpr int LINE_PIXELS = 16;

std::string ReadFixture(const wchar_t* name) {
    std::wstring dir = testsupport::CommandLineOption(L"fixtures");
    return testsupport::FileBytes(testsupport::HostPathToWindows(dir) + L"\\" + name);
}


class ViewerKeysTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // A real manual of 26 A4 pages (prepared by the engine tests' set-up).
        documents_.bytes = ReadFixture(L"manual.pdf");
        ASSERT_GT(documents_.bytes.size(), 1000u) << "fixture manual.pdf is missing";
        documents_.kind = app::KindPdf;
        documents_.displayName = L"manual.pdf";
        frame_->SetDocumentProvider(&documents_);
        frame_->SetDocPath(L"C:\\docs\\manual.pdf");
        frame_->OpenDocument();
        ASSERT_TRUE(gWindow && gWindow->dm);
        ASSERT_EQ(gWindow->dm->PageCount(), 26);
        SetFocus(gWindow->hwndFrame);
    }

    void TearDown() override {
        SetModifiers(false, false);
        FrameTest::TearDown();
    }

    static void SetModifiers(bool ctrl, bool shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    void Press(UINT vk, bool ctrl = false, bool shift = false) { RunKeyPress(vk, ctrl, shift); }

    // Escape as the frame's keyboard hook hands it on in full screen.
    void EscapeThroughFrame() {
        SendMessageW(Frame(), WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_TRUE(testsupport::PumpPostedMessages());
    }

    FakeDocuments documents_;
};

TEST_F(ViewerKeysTest, KeysPageScrollAndZoomAManual) {
    DisplayModel* dm = gWindow->dm;
    ASSERT_EQ(dm->GetDisplayMode(), DisplayMode::Continuous);
    // A page step keeps 5 percent of the view on screen.
    const int pageStep = dm->ViewportSize().dy * 95 / 100;
    constexpr int ANY_OFFSET = 1 << 30;
    struct Row {
        const char* name;
        int startPage;
        UINT vk;
        bool ctrl, shift;
        int page;  // 0: not checked
        int dy;    // change of the vertical position; ANY_OFFSET: not checked
        float zoom;
        int rotation;
    } const rows[] = {
        {"Down: a line", 3, VK_DOWN, false, false, 3, LINE_PIXELS, 100, 0},
        {"Up: a line back", 3, VK_UP, false, false, 0, -LINE_PIXELS, 100, 0},
        {"Page Down: a screen", 3, VK_NEXT, false, false, 0, pageStep, 100, 0},
        {"Page Up: a screen back", 3, VK_PRIOR, false, false, 0, -pageStep, 100, 0},
        {"Space: as Page Down", 3, VK_SPACE, false, false, 0, pageStep, 100, 0},
        {"Shift+Space: as Page Up", 3, VK_SPACE, false, true, 0, -pageStep, 100, 0},
        {"Enter: as Page Down", 3, VK_RETURN, false, false, 0, pageStep, 100, 0},
        {"Right: the frame's next page", 3, VK_RIGHT, false, false, 4, ANY_OFFSET, 100, 0},
        {"Left: the frame's previous page", 3, VK_LEFT, false, false, 2, ANY_OFFSET, 100, 0},
        {"Ctrl+Shift+Right: nothing", 3, VK_RIGHT, true, true, 3, 0, 100, 0},
        {"End: the last page", 3, VK_END, false, false, 26, ANY_OFFSET, 100, 0},
        {"Home: the first page", 3, VK_HOME, false, false, 1, ANY_OFFSET, 100, 0},
        {"Keypad +: zoom in", 3, VK_ADD, false, false, 3, ANY_OFFSET, 120, 0},
        {"Ctrl+keypad +: zoom in", 3, VK_ADD, true, false, 3, ANY_OFFSET, 120, 0},
        {"Keypad -: zoom out", 3, VK_SUBTRACT, false, false, 3, ANY_OFFSET, 100 / 1.2f, 0},
        {"Ctrl+keypad 1: fit page", 3, VK_NUMPAD1, true, false, 3, ANY_OFFSET, ZoomFitPage, 0},
        {"Ctrl+keypad 2: fit width", 3, VK_NUMPAD2, true, false, 3, ANY_OFFSET, ZoomFitWidth, 0},
        {"Keypad *: rotate right", 3, VK_MULTIPLY, false, false, 3, ANY_OFFSET, 100, 90},
        {"Keypad /: rotate left", 3, VK_DIVIDE, false, false, 3, ANY_OFFSET, 100, 270},
        {"A letter: nothing", 3, 'Q', false, false, 3, 0, 100, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dm->SetZoom(100);
        if (dm->Rotation() != 0)
            dm->Rotate(-dm->Rotation());
        dm->ShowPage(row.startPage, 0);
        int y = dm->ScrollOffset().y;
        SetFocus(gWindow->hwndFrame);
        Press(row.vk, row.ctrl, row.shift);
        if (row.page) {
            EXPECT_EQ(dm->CurrentPage(), row.page);
        }
        if (row.dy != ANY_OFFSET) {
            EXPECT_EQ(dm->ScrollOffset().y - y, row.dy);
        }
        EXPECT_NEAR(dm->ZoomVirtual(), row.zoom, 0.01);
        EXPECT_EQ(dm->Rotation(), row.rotation);
    }

    // Backspace goes back in the history, Shift+Backspace forward again.
    dm->SetZoom(100);
    dm->ShowPage(2, 0);
    Press(VK_END);
    ASSERT_EQ(dm->CurrentPage(), 26);
    Press(VK_BACK);
    EXPECT_EQ(dm->CurrentPage(), 2);
    Press(VK_BACK, false, true);
    EXPECT_EQ(dm->CurrentPage(), 26);
}

TEST_F(ViewerKeysTest, PresentationTakesTheFrameFullScreenAndEscapeRestoresBoth) {
    DisplayModel* dm = gWindow->dm;
    Press(VK_ADD);
    float zoom = dm->ZoomVirtual();
    DisplayMode mode = dm->GetDisplayMode();
    RECT placed = WindowRectOf(Frame());
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    auto expectRestored = [&] {
        EXPECT_FALSE(ViewerInFullScreen());
        EXPECT_FALSE(frame_->IsFullScreen());
        EXPECT_EQ(WindowRectOf(Frame()), placed);
        EXPECT_EQ(dm->GetDisplayMode(), mode);
        EXPECT_FLOAT_EQ(dm->ZoomVirtual(), zoom);
        EXPECT_EQ(frame_->ClientWindow(), gWindow->hwndFrame);
    };
    // Escape as the viewer receives it, and as the frame's hook hands it on.
    for (bool throughFrame : {false, true}) {
        SCOPED_TRACE(throughFrame ? "Escape to the frame" : "Escape to the viewer");
        Press(VK_F5);
        ASSERT_TRUE(gWindow->presentation);
        EXPECT_TRUE(frame_->IsFullScreen());
        EXPECT_EQ(dm->GetDisplayMode(), DisplayMode::SinglePage);
        EXPECT_EQ(dm->ZoomVirtual(), ZoomFitPage);
        // The viewer covers the screen, nothing of the frame shows.
        EXPECT_EQ(WindowRectOf(gWindow->hwndFrame), screen);
        EXPECT_EQ(WindowRectOf(gWindow->hwndCanvas), screen);
        if (throughFrame)
            EscapeThroughFrame();
        else
            Press(VK_ESCAPE);
        expectRestored();
    }

    // F11 takes the viewer full screen with the frame; from there F5 starts
    // a presentation and one Escape ends both.
    Press(VK_F11);
    ASSERT_TRUE(frame_->IsFullScreen());
    EXPECT_TRUE(gWindow->fullScreen);
    EXPECT_EQ(WindowRectOf(gWindow->hwndFrame), screen);
    EXPECT_EQ(dm->GetDisplayMode(), mode);
    Press(VK_F5);
    EXPECT_TRUE(gWindow->presentation);
    EXPECT_FALSE(gWindow->fullScreen);
    EXPECT_TRUE(frame_->IsFullScreen());
    EscapeThroughFrame();
    expectRestored();

    // F11 again leaves the viewer's full screen too.
    Press(VK_F11);
    EXPECT_TRUE(gWindow->fullScreen);
    Press(VK_F11);
    expectRestored();

    // F11 during a presentation ends both.
    Press(VK_F5);
    Press(VK_F11);
    expectRestored();

    // Closing the document during a presentation ends it too.
    Press(VK_F5);
    Command(ID_FILE_CLOSE);
    EXPECT_TRUE(testsupport::PumpPostedMessages());
    EXPECT_FALSE(frame_->IsFullScreen());
    EXPECT_EQ(WindowRectOf(Frame()), placed);
}

}  // namespace

TEST_F(ViewerKeysTest, CtrlFAndCtrlGAskWithTheViewersDialogsAndCtrlCCopiesTheMatch) {
    // The reader hides the viewer's toolbar: its boxes are never shown, and
    // find and go to page ask with their dialogs.
    EXPECT_FALSE(IsWindowVisible(gWindow->hwndReBar));
    DisplayModel* dm = gWindow->dm;
    {
        DialogDriver driver({{DialogAnswer::PressEnter, L"TYPEDEF", IDC_FIND_EDIT}});
        Press('F', true);
        EXPECT_EQ(driver.DialogsSeen(), 1);
    }
    ASSERT_TRUE(PumpUntil([] { return !FindInProgress(gWindow) && gWindow->showSelection; }));
    int matchPage = dm->CurrentPage();
    EXPECT_GT(matchPage, 1);
    // The match is selected: Ctrl+C copies it as the document spells it
    // (the text is gathered in the background).
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    Press('C', true);
    EXPECT_TRUE(PumpUntil([] { return !ClipboardText().empty(); }));
    EXPECT_EQ(ClipboardText(), L"typedef");
    // F3 finds the next one; the dialog keeps the text for the next time.
    Press(VK_F3);
    ASSERT_TRUE(PumpUntil([] { return !FindInProgress(gWindow); }));
    EXPECT_GE(dm->CurrentPage(), matchPage);
    {
        std::wstring offered;
        DialogDriver driver({{DialogAnswer::Cancel}},
                            [&offered](HWND dialog) { offered = DialogItemText(dialog, IDC_FIND_EDIT); });
        Press('F', true);
        EXPECT_EQ(offered, L"TYPEDEF");
    }

    // Go to page: a number typed into the dialog.
    {
        DialogDriver driver({{DialogAnswer::PressEnter, L"20", IDC_GOTO_PAGE_EDIT}});
        Press('G', true);
        EXPECT_EQ(driver.DialogsSeen(), 1);
    }
    EXPECT_EQ(dm->CurrentPage(), 20);
    // Ctrl+A selects the document.
    Press('A', true);
    EXPECT_TRUE(gWindow->showSelection);
}
