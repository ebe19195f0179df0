// The viewer's own toolbar: button states, the page box with its total, the
// find box, the fit toggles' pressed states, and going to a page by the page
// box or, with the toolbar hidden, by the go-to-page dialog.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "DialogDriver.h"
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/frame/ViewerResources.h"
#include "winkit/WinUtil.h"
#include "ViewerHost.h"
#include "TvPdfViewer/engine/PdfBuilder.h"
#include "support/DialogWatcher.h"
#include "support/TestSupport.h"

namespace {

using testsupport::ClipboardText;

// 25 pages labelled i, ii, iii, iv, then A-1 to A-21 (page 7 is "A-3").
std::string LabelledPagesPdf() {
    // The vector's fill constructor repeats one page 25 times, so the pages look alike and only
    // their labels and numbers tell them apart.
    TestPage page;
    page.extra = "/MediaBox [0 0 300 400]";
    page.content = "0 0 0 rg 100 250 100 50 re f";
    PdfBuilder builder;
    // The keys in /Nums count pages from 0: key 0 starts lower-case roman numbers, key 4 (page 5)
    // starts decimal ones after "A-", counting from 1. Page 7 has index 6 and gets 6 - 4 + 1 = 3,
    // hence "A-3".
    return builder.BuildPages(std::vector<TestPage>(25, page), "",
                              "/PageLabels << /Nums [0 << /S /r >> 4 << /S /D /P (A-) >>] >>");
}

// SendMessageW returns only when the frame has handled the command, so a test can check the result
// on the next line without pumping messages.
void SendCommand(int id) { SendMessageW(gWindow->hwndFrame, WM_COMMAND, id, 0); }

// The toolbar finds a button by its command id, not by its position, so these two helpers don't
// depend on the order of the buttons.
bool Enabled(int command) { return SendMessageW(gWindow->hwndToolbar, TB_ISBUTTONENABLED, command, 0) != 0; }
bool Pressed(int command) { return SendMessageW(gWindow->hwndToolbar, TB_ISBUTTONCHECKED, command, 0) != 0; }

// WindowText hands over a buffer that the caller frees. It is copied before that, and a null
// result becomes an empty string.
std::wstring Text(HWND hwnd) {
    WCHAR* text = WindowText(hwnd);
    std::wstring result = text ? text : L"";
    free(text);
    return result;
}

// Goes straight to the window's own procedure, past the message queue and the focus; the 1 is the
// repeat count. PressCtrl is the one to use where the message loop matters.
void Type(HWND hwnd, WCHAR ch) { SendMessageW(hwnd, WM_CHAR, ch, 1); }

// Ctrl+key as the keyboard gives it to the focused window: key down and up
// through the thread's translation and dispatch.
void PressCtrl(UINT vk) {
    // SetKeyboardState replaces the whole table, so the present state is read first and only the
    // Ctrl entries change.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit, 0x80, marks a key as down. The general and the left Ctrl entry are set
    // together, as they are for a real left Ctrl key.
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys);
    testsupport::PostKeyPress(GetFocus(), vk);
    MSG msg;
    // Must run while Ctrl still counts as down: TranslateMessage looks at the key state and makes
    // character 1 of Ctrl+A, but a plain letter without Ctrl. The WM_CHAR it posts is picked up by
    // a later turn of the same loop.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Otherwise Ctrl would stay down for this thread, and later keys in the test would be taken
    // for shortcuts.
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
    SetKeyboardState(keys);
}

// One table serves both the page box and the dialog, so the two ways of going to a page are held
// to the same rules.
struct GoToCase {
    const wchar_t* typed;
    int expectedPage;  // 2 (where every case starts): the view does not move
};

// Where the page box and the dialog must go from page 2 of the labelled
// document: labels, numbers (pages are found by number too), and texts that
// name no page.
const GoToCase LABELLED_GO_TO[] = {
    {L"iv", 4},    {L"A-3", 7},  {L"A-21", 25}, {L"9", 9},  {L"25", 25}, {L"i", 1},
    {L"26", 2},    {L"0", 2},    {L"-1", 2},    {L"", 2},   {L"A-22", 2}, {L"v", 2},
    {L"x%d", 2},   {L"4abc", 2}, {L" ", 2},     {L"\u9875", 2},
};

}  // namespace

TEST_F(ViewerTest, ButtonsAreEnabledForWhatTheyCanDoNow) {
    // The same four commands are free of any page position here: with no document there is nothing
    // to print, page through, zoom or search.
    for (int command : {CmdPrint, CmdNextPage, CmdZoomIn, CmdFindNext})
        EXPECT_FALSE(Enabled(command)) << "without a document, command " << command;
    // With three pages, the first and the last each lack exactly one neighbour, so both paging
    // buttons can be seen on and off.
    ASSERT_TRUE(Load(BarPagesPdf(3)));
    // On page 1 there is no previous page, and the find buttons are off because the find box is
    // still empty, although a document is open.
    struct Expect {
        int command;
        bool enabled;
    } onFirstPage[] = {{CmdPrint, true},           {CmdPreviousPage, false}, {CmdNextPage, true},
                       {CmdFitWidthContinuous, true}, {CmdFitPageSingle, true}, {CmdActualSize, true},
                       {CmdZoomOut, true},         {CmdZoomIn, true},        {CmdFindPrevious, false},
                       {CmdFindNext, false}};
    for (const Expect& e : onFirstPage)
        EXPECT_EQ(Enabled(e.command), e.enabled) << "on page 1, command " << e.command;

    // From page 1 to page 3 of 3, which swaps the states of the two paging buttons.
    SendCommand(CmdLastPage);
    EXPECT_TRUE(Enabled(CmdPreviousPage));
    EXPECT_FALSE(Enabled(CmdNextPage));

    // The find buttons follow the find box: typing, undoing, pasting.
    HWND find = gWindow->hwndFindBox;
    // The box is empty before this, so the single character is its whole text and one undo empties
    // it again.
    Type(find, L'x');
    EXPECT_TRUE(Enabled(CmdFindNext) && Enabled(CmdFindPrevious));
    // Undo changes the text without a character message, so the buttons have to follow the text
    // itself and not the keys typed.
    SendMessageW(find, WM_UNDO, 0, 0);
    EXPECT_EQ(Text(find), L"");
    // With || inside EXPECT_FALSE both buttons must be off; the && in the checks for a filled box
    // demands both on.
    EXPECT_FALSE(Enabled(CmdFindNext) || Enabled(CmdFindPrevious));
    // The clipboard needs an owner window: after OpenClipboard with a null window, EmptyClipboard
    // leaves no owner and setting data fails. It is closed again before the paste because the edit
    // control opens it for itself.
    ASSERT_TRUE(OpenClipboard(gWindow->hwndFrame));
    EmptyClipboard();
    CopyTextToClipboard(L"bar");
    CloseClipboard();
    SendMessageW(find, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(find), L"bar");
    EXPECT_TRUE(Enabled(CmdFindNext) && Enabled(CmdFindPrevious));

    // Closing leaves every button disabled and the page texts empty.
    SendCommand(CmdCloseDocument);
    // The find box held "bar" until the close, so this also covers find buttons that were on a
    // moment ago.
    EXPECT_FALSE(Enabled(CmdPrint) || Enabled(CmdZoomIn) || Enabled(CmdFindNext));
    EXPECT_EQ(Text(gWindow->hwndPageTotal), L"");
    EXPECT_EQ(Text(gWindow->hwndPageBox), L"");
}

// The document has no labels here, so the box shows the plain page number and the total stands
// alone behind it.
TEST_F(ViewerTest, ThePageBoxShowsTheCurrentPageAndTheTotal) {
    ASSERT_TRUE(Load(BarPagesPdf(25)));
    // The canvas starts below the rebar.
    int rebarHeight = WindowRect(gWindow->hwndReBar).dy;
    // A bar of no height would still satisfy the canvas check below, with both sides 0, so a real
    // height is demanded first.
    EXPECT_GT(rebarHeight, 20);
    EXPECT_TRUE(IsWindowVisible(gWindow->hwndReBar));
    // WindowRect is in screen coordinates; mapped into the frame's client area, the canvas's top
    // equals the bar's height only if the bar starts at the very top and no gap follows.
    EXPECT_EQ(MapRectToWindow(WindowRect(gWindow->hwndCanvas), nullptr, gWindow->hwndFrame).y, rebarHeight);
    HWND box = gWindow->hwndPageBox;
    EXPECT_EQ(Text(box), L"1");
    EXPECT_EQ(Text(gWindow->hwndPageTotal), L" / 25");
    SendCommand(CmdNextPage);
    EXPECT_EQ(Text(box), L"2");
    // Without page labels the box takes digits only.
    SetWindowTextW(box, L"");
    // The x must leave no trace, while the 7 after it shows that the box still takes input.
    Type(box, L'x');
    Type(box, L'7');
    EXPECT_EQ(Text(box), L"7");
    SaveShot(L"toolbar_numbers");
}

// The box shows the label, so the total has to carry the page number as well: "i" goes with " (1 /
// 25)".
TEST_F(ViewerTest, WithPageLabelsThePageBoxShowsTheLabelAndATotalThatKeepsItsWidth) {
    ASSERT_TRUE(Load(LabelledPagesPdf()));
    HWND box = gWindow->hwndPageBox;
    EXPECT_EQ(Text(box), L"i");
    EXPECT_EQ(Text(gWindow->hwndPageTotal), L" (1 / 25)");
    // Taken on page 1, where the number has one digit. Page 12 below makes the text one character
    // longer, which is what would widen a control sized to its present text.
    RectI totalBefore = WindowRect(gWindow->hwndPageTotal);
    RECT findBefore = {};
    // The find button stands to the right of the total, so its left edge shows whether anything
    // behind the total has shifted.
    SendMessageW(gWindow->hwndToolbar, TB_GETRECT, CmdFindNext, reinterpret_cast<LPARAM>(&findBefore));

    gWindow->dm->ShowPage(3, 0, false);
    EXPECT_EQ(Text(box), L"iii");
    EXPECT_EQ(Text(gWindow->hwndPageTotal), L" (3 / 25)");
    // Page 12 has index 11 and so the label number 11 - 4 + 1 = 8.
    gWindow->dm->ShowPage(12, 0, false);
    EXPECT_EQ(Text(box), L"A-8");
    EXPECT_EQ(Text(gWindow->hwndPageTotal), L" (12 / 25)");
    // Measured on " (25 / 25)": nothing after it moves while paging.
    EXPECT_EQ(WindowRect(gWindow->hwndPageTotal).dx, totalBefore.dx);
    RECT findAfter = {};
    SendMessageW(gWindow->hwndToolbar, TB_GETRECT, CmdFindNext, reinterpret_cast<LPARAM>(&findAfter));
    EXPECT_EQ(findAfter.left, findBefore.left);
    // Labels of any form can be typed.
    SetWindowTextW(box, L"");
    // A letter and a hyphen are refused or accepted character by character, so they are typed and
    // not set as a whole.
    Type(box, L'A');
    Type(box, L'-');
    Type(box, L'3');
    EXPECT_EQ(Text(box), L"A-3");
}

// The boxes are windows of their own laid into gaps between toolbar buttons, so their places have
// to be compared with the buttons' rectangles.
TEST_F(ViewerTest, TheBoxesSitBetweenTheirButtonsWithoutOverlapping) {
    // The widest page total: " (25 / 25)".
    ASSERT_TRUE(Load(LabelledPagesPdf()));
    HWND toolbar = gWindow->hwndToolbar;
    // TB_GETRECT answers in the toolbar's client coordinates, the system that inToolbar maps the
    // boxes into; only so can the two be compared.
    auto buttonRect = [toolbar](int command) {
        RECT rc = {};
        SendMessageW(toolbar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&rc));
        return rc;
    };
    auto inToolbar = [toolbar](HWND hwnd) { return MapRectToWindow(WindowRect(hwnd), nullptr, toolbar); };
    // These four buttons bound the two gaps: the page group lies between print and previous page,
    // the find group between zoom in and find previous.
    RECT print = buttonRect(CmdPrint), previous = buttonRect(CmdPreviousPage);
    RECT zoomIn = buttonRect(CmdZoomIn), findPrevious = buttonRect(CmdFindPrevious);
    // after and before are x positions: the right edge of the button on the left and the left edge
    // of the button on the right.
    struct Box {
        const char* name;
        HWND hwnd;
        LONG after, before;
    } boxes[] = {
        {"page label", gWindow->hwndPageLabel, print.right, previous.left},
        {"page frame", gWindow->hwndPageBg, print.right, previous.left},
        {"page box", gWindow->hwndPageBox, print.right, previous.left},
        {"page total", gWindow->hwndPageTotal, print.right, previous.left},
        {"find label", gWindow->hwndFindLabel, zoomIn.right, findPrevious.left},
        {"find frame", gWindow->hwndFindBg, zoomIn.right, findPrevious.left},
        {"find box", gWindow->hwndFindBox, zoomIn.right, findPrevious.left},
    };
    for (const Box& box : boxes) {
        RectI rc = inToolbar(box.hwnd);
        EXPECT_TRUE(IsWindowVisible(box.hwnd)) << box.name;
        EXPECT_GE(rc.x, box.after) << box.name;
        // The right edge is exclusive, so touching the next button is allowed. The boxes are
        // compared with the buttons only, not with one another.
        EXPECT_LE(rc.x + rc.dx, box.before) << box.name;
        EXPECT_GT(rc.dx, 0) << box.name;
        // Centred on the buttons' middle, and within their height: the
        // toolbar cuts off what lies outside.
        EXPECT_NEAR(rc.y + rc.dy / 2.0, (print.top + print.bottom) / 2.0, 1.5) << box.name;
        EXPECT_GE(rc.y, print.top) << box.name;
        EXPECT_LE(rc.y + rc.dy, print.bottom) << box.name;
    }
    // With a document the boxes' frames are white.
    EXPECT_TRUE(GetWindowLongPtrW(gWindow->hwndFindBg, GWL_STYLE) & SS_WHITERECT);
    EXPECT_TRUE(GetWindowLongPtrW(gWindow->hwndPageBg, GWL_STYLE) & SS_WHITERECT);
    SendCommand(CmdCloseDocument);
    EXPECT_FALSE(GetWindowLongPtrW(gWindow->hwndFindBg, GWL_STYLE) & SS_WHITERECT);
}

// Both keys go through the message loop, because the question is whether the box or the viewer's
// shortcuts get them.
TEST_F(ViewerTest, CtrlAAndCtrlCInABoxTakeTheBoxsTextNotTheDocument) {
    ASSERT_TRUE(Load(LabelledPagesPdf()));
    struct Case {
        const char* name;
        HWND box;
        const wchar_t* text;
    } cases[] = {
        {"find box", gWindow->hwndFindBox, L"needle in a haystack"},
        {"page box", gWindow->hwndPageBox, L"A-12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(c.box);
        // Handles what the focus change may have posted, so that it can't disturb the text and
        // selection set next.
        ASSERT_TRUE(testsupport::PumpPostedMessages());
        SetWindowTextW(c.box, c.text);
        const DWORD length = static_cast<DWORD>(wcslen(c.text));
        // Puts an empty selection at the end of the text. A selection from 0 to length can then
        // come only from Ctrl+A.
        SendMessageW(c.box, EM_SETSEL, length, length);
        ASSERT_TRUE(OpenClipboard(gWindow->hwndFrame));
        EmptyClipboard();
        // A marker: if Ctrl+C copied nothing, the clipboard would still read "before" and the
        // comparison would fail.
        CopyTextToClipboard(L"before");
        CloseClipboard();

        PressCtrl('A');
        // Neither start value is a right answer, since both texts are longer than 0, so the checks
        // hold only if EM_GETSEL wrote the range.
        DWORD start = 1, end = 0;
        SendMessageW(c.box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, length);
        EXPECT_FALSE(gWindow->showSelection) << "the document was selected";
        // Copies the selection that Ctrl+A has just made, so this step depends on the one before.
        PressCtrl('C');
        EXPECT_EQ(ClipboardText(), c.text);
        EXPECT_EQ(GetFocus(), c.box);
    }
    // In the document the same key selects the pages.
    SetFocus(gWindow->hwndFrame);
    // The counterpart to the checks in the loop: it shows that the simulated key does reach the
    // document's select-all when the focus is there.
    PressCtrl('A');
    EXPECT_TRUE(gWindow->showSelection);
}

// The steps run on one window and each starts from the state the last one left, so their order is
// part of the test.
TEST_F(ViewerTest, TheZoomTogglesShowWhetherTheyAreOn) {
    ASSERT_TRUE(Load(BarPagesPdf(5)));
    // The three flags are the states expected after the command. At most one is set in a step, and
    // a plain zoom in or out leaves none.
    struct Step {
        int command;
        bool fitWidth, fitPage, actualSize;
    } steps[] = {
        {CmdZoomIn, false, false, false},
        {CmdActualSize, false, false, true},
        {CmdFitWidthContinuous, true, false, false},
        {CmdFitPageSingle, false, true, false},
        // Back to actual size, in the mode from before both toggles.
        {CmdFitPageSingle, false, false, true},
        {CmdFitPageSingle, false, true, false},
        {CmdZoomOut, false, false, false},
    };
    // A newly loaded document starts at actual size; the first step then has a pressed toggle to
    // release.
    EXPECT_TRUE(Pressed(CmdActualSize));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        SendCommand(step.command);
        EXPECT_EQ(Pressed(CmdFitWidthContinuous), step.fitWidth);
        EXPECT_EQ(Pressed(CmdFitPageSingle), step.fitPage);
        EXPECT_EQ(Pressed(CmdActualSize), step.actualSize);
    }
}

TEST_F(ViewerTest, EnterInThePageBoxGoesToThePageItNames) {
    ASSERT_TRUE(Load(LabelledPagesPdf()));
    DisplayModel* dm = gWindow->dm;
    HWND box = gWindow->hwndPageBox;
    // Labels and numbers overlap here: "9" is no label, so it means the ninth page, whose label is
    // "A-5". "v" names nothing, as the roman labels end at iv, and "4abc" must not pass for 4.
    for (const GoToCase& c : LABELLED_GO_TO) {
        // The first character is shown as a number. For the empty text typed[0] is the terminator,
        // so that case reads 0 chars and 0.
        SCOPED_TRACE(testing::Message() << "typed \"" << std::wstring(c.typed).size() << " chars\" "
                                        << static_cast<int>(c.typed[0]));
        // Every case starts from page 2 again, so that the last case's jump can't be taken for
        // this one's.
        dm->ShowPage(2, 0, false);
        SetFocus(box);
        SetWindowTextW(box, c.typed);
        // Only Enter arrives as a character; the text before it was set in one go.
        Type(box, VK_RETURN);
        EXPECT_EQ(dm->CurrentPage(), c.expectedPage);
        // Where the jump worked the document has the keys again; a text
        // that names no page leaves the focus in the box.
        EXPECT_EQ(GetFocus(), c.expectedPage == 2 ? box : gWindow->hwndFrame);
    }
    // The jump is in the history.
    SetFocus(box);
    SetWindowTextW(box, L"A-3");
    Type(box, VK_RETURN);
    SendCommand(CmdHistoryBack);
    EXPECT_EQ(dm->CurrentPage(), 2);
}

TEST_F(ViewerTest, GoToPageFocusesThePageBoxWhileTheToolbarIsShown) {
    ASSERT_TRUE(Load(BarPagesPdf(25)));
    // Starts with the focus outside the box, so that finding it there afterwards proves the
    // command moved it.
    SetFocus(gWindow->hwndFrame);
    // Has to exist before the command is sent, so that a dialog opened by it would be noticed.
    testsupport::DialogWatcher watcher;
    SendCommand(CmdGoToPage);
    EXPECT_EQ(GetFocus(), gWindow->hwndPageBox);
    // Its text is selected, so that typing replaces it.
    ASSERT_TRUE(PumpUntil([] {
        // The box holds "1", so the whole text is the range 0 to 1. The selection may follow later
        // than the focus, hence the wait.
        DWORD start = 0, end = 0;
        SendMessageW(gWindow->hwndPageBox, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return start == 0 && end == 1;
    }));
    EXPECT_TRUE(watcher.SeenDialogs().empty());
    // Escape returns the keys to the document.
    Type(gWindow->hwndPageBox, VK_ESCAPE);
    EXPECT_EQ(GetFocus(), gWindow->hwndFrame);
}

TEST_F(ViewerTest, WithTheToolbarHiddenGoToPageAsksWithTheDialog) {
    ASSERT_TRUE(Load(LabelledPagesPdf()));
    // Kept for the whole test, because with the toolbar shown the same command goes to the page
    // box and no dialog appears.
    HiddenToolbar hidden;
    EXPECT_FALSE(IsWindowVisible(gWindow->hwndReBar));
    // The canvas takes the rebar's place.
    EXPECT_EQ(MapRectToWindow(WindowRect(gWindow->hwndCanvas), nullptr, gWindow->hwndFrame).y, 0);
    DisplayModel* dm = gWindow->dm;
    for (const GoToCase& c : LABELLED_GO_TO) {
        SCOPED_TRACE(testing::Message() << "case starting with " << static_cast<int>(c.typed[0]));
        dm->ShowPage(2, 0, false);
        // Set up before the command, which does not return until the dialog is closed. A fresh
        // driver for each case makes the expected count 1 every time, also for texts that name no
        // page.
        DialogDriver driver({{DialogAnswer::ClickOk, c.typed, IDC_GOTO_PAGE_EDIT}});
        SendCommand(CmdGoToPage);
        EXPECT_EQ(driver.DialogsSeen(), 1);
        EXPECT_EQ(dm->CurrentPage(), c.expectedPage);
    }
    // Cancel changes nothing, whatever was typed.
    dm->ShowPage(2, 0, false);
    {
        // "iv" would lead to page 4 if confirmed, so staying on page 2 is due to Cancel alone.
        DialogDriver driver({{DialogAnswer::Cancel, L"iv", IDC_GOTO_PAGE_EDIT}});
        SendCommand(CmdGoToPage);
        EXPECT_EQ(dm->CurrentPage(), 2);
    }
}

TEST_F(ViewerTest, TheGoToPageDialogOffersTheCurrentLabelSelected) {
    struct Case {
        std::string pdf;
        int page;
        const wchar_t* label;
        const wchar_t* total;
        bool digitsOnly;
    } cases[] = {
        {BarPagesPdf(25), 3, L"3", L"/25", true},
        {LabelledPagesPdf(), 4, L"iv", L"/25", false},
    };
    // Made once, ahead of the loop that creates a new viewer for each case, so the hidden state
    // has to hold for those too.
    HiddenToolbar hidden;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The old viewer's resources go before its record is freed, and the fixture's own pointer
        // is then set to the new viewer.
        ReleaseViewerResources();
        free(windows);
        windows = CreateViewer(host, GetModuleHandleW(nullptr));
        ASSERT_TRUE(windows);
        // The host has not changed its size, so no WM_SIZE would come by itself after the viewer
        // is replaced.
        SendMessageW(host, WM_SIZE, SIZE_RESTORED, 0);
        ASSERT_TRUE(Load(c.pdf));
        gWindow->dm->ShowPage(c.page, 0, false);
        // The checks inside the callback would pass silently if it never ran; this flag rules that
        // out.
        bool inspected = false;
        // Inspects the dialog while it still shows what it offered, before the driver's "1"
        // replaces the text. Capturing by reference is fine because SendCommand outlasts the
        // dialog.
        DialogDriver driver({{DialogAnswer::PressEnter, L"1", IDC_GOTO_PAGE_EDIT}}, [&](HWND dialog) {
            inspected = true;
            HWND edit = GetDlgItem(dialog, IDC_GOTO_PAGE_EDIT);
            EXPECT_EQ(DialogItemText(dialog, 0), L"");
            wchar_t caption[64] = {};
            GetWindowTextW(dialog, caption, 64);
            EXPECT_STREQ(caption, L"转到页面");
            EXPECT_EQ(DialogItemText(dialog, IDC_GOTO_PAGE_EDIT), c.label);
            EXPECT_EQ(DialogItemText(dialog, IDC_GOTO_PAGE_TOTAL), c.total);
            EXPECT_EQ(DialogItemText(dialog, IDOK), L"转到页面");
            EXPECT_EQ(DialogItemText(dialog, IDCANCEL), L"取消");
            EXPECT_EQ(GetFocus(), edit);
            DWORD start = 1, end = 0;
            SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            EXPECT_EQ(start, 0u);
            EXPECT_EQ(end, wcslen(c.label));
            // Digits only is right for plain numbers, but would keep a label such as "iv" from
            // being typed.
            EXPECT_EQ((GetWindowLongPtrW(edit, GWL_STYLE) & ES_NUMBER) != 0, c.digitsOnly);
        });
        SendCommand(CmdGoToPage);
        EXPECT_TRUE(inspected);
        // Enter acts as the default button ("1" names page 1 either way).
        EXPECT_EQ(gWindow->dm->CurrentPage(), 1);
    }
}
