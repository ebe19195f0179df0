// The table-of-contents box: its tree, the entry of the current page, the
// entries followed by keyboard and mouse, showing and hiding, the splitter.
#include <gtest/gtest.h>

#include <map>

#include "TocDocuments.h"
#include "TocTestUtil.h"
#include "TvPdfViewer/PdfViewer.h"
#include "TvPdfViewer/TocBox.h"
#include "TvPdfViewer/ViewerCommands.h"
#include "TvPdfViewer/ViewerSettings.h"
#include "links/StructuredPdf.h"
#include "support/TestSupport.h"

namespace {

OutlineEntry Entry(const std::string& title, const std::string& target, std::vector<OutlineEntry> kids = {},
                   bool open = false) {
    return OutlineEntry{title, target, open, std::move(kids)};
}

std::string Fit(int pageNo) { return "/Dest [{" + std::to_string(pageNo) + "} /Fit]"; }

// A (page 1) with A1 (2) and A2 (5), then B (4) and C, a web address
// without a page, on six pages.
std::string SpecOutlinePdf() {
    return OutlinedPdf(6, {Entry("(A)", Fit(1), {Entry("(A1)", Fit(2)), Entry("(A2)", Fit(5))}, true),
                           Entry("(B)", Fit(4)), Entry("(C)", "/A << /S /URI /URI (https://example.com/c) >>")});
}

void ShowPageOf(int pageNo) { gWindow->dm->ShowPage(pageNo, 0, false); }

TEST_F(TocTest, TheEntryOfThePageBeingReadStaysSelected) {
    LoadAndWait(SpecOutlinePdf());
    ASSERT_TRUE(gWindow->tocVisible);
    EXPECT_EQ(5u, TreeView_GetCount(Tree()));
    // The last entry that can be seen whose page is not after the current
    // one; C has no page and neither matches nor stops the search.
    const std::map<int, std::wstring> expanded = {{1, L"A"}, {2, L"A1"}, {3, L"A1"}, {4, L"B"}, {5, L"B"}, {6, L"B"}};
    // Scrolling down through the document a screen at a time.
    gWindow->dm->ShowPage(1, 0, false);
    EXPECT_EQ(L"A", SelectedTitle());
    int pagesSeen = 0;
    for (int step = 0; step < 200 && gWindow->dm->CurrentPage() < 6; step++) {
        SendMessageW(gWindow->hwndCanvas, WM_VSCROLL, SB_PAGEDOWN, 0);
        int page = gWindow->dm->CurrentPage();
        EXPECT_EQ(expanded.at(page), SelectedTitle()) << "on page " << page;
        pagesSeen = std::max(pagesSeen, page);
    }
    EXPECT_EQ(6, pagesSeen);

    // With A collapsed its children cannot be seen: page 3 selects A.
    TreeView_Expand(Tree(), FindRow(L"A"), TVE_COLLAPSE);
    ShowPageOf(3);
    EXPECT_EQ(L"A", SelectedTitle());
    ShowPageOf(4);
    EXPECT_EQ(L"B", SelectedTitle());

    // While the user is in the tree, the selection is theirs.
    SetFocus(Tree());
    ShowPageOf(1);
    EXPECT_EQ(L"B", SelectedTitle());
}

TEST_F(TocTest, TitlesAreTidiedAndMostlyRightToLeftOutlinesAreMirrored) {
    struct Case {
        const char* what;
        std::string title;
        const wchar_t* shown;
        bool rightToLeft;
    };
    const std::vector<Case> cases = {
        {"blanks and a tab", "(  Two\tWords  )", L"Two Words", false},
        {"mostly Hebrew", Utf16Hex(L"\u05E4\u05E8\u05E7 \u05D0 A"), L"\u05E4\u05E8\u05E7 \u05D0 A", true},
        {"Arabic with more Latin", Utf16Hex(L"\u0641\u0635\u0644 chapter"), L"\u0641\u0635\u0644 chapter", false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        LoadAndWait(OutlinedPdf(2, {Entry(c.title, Fit(2))}));
        EXPECT_EQ(c.shown, TitleOf(TreeView_GetRoot(Tree()))) << c.what;
        bool rtl = (GetWindowLongPtrW(Tree(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        EXPECT_EQ(c.rightToLeft, rtl) << c.what;
    }
}

void ClickRow(HTREEITEM item) {
    RECT r;
    ASSERT_TRUE(TreeView_GetItemRect(TocTest::Tree(), item, &r, TRUE));
    POINT pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The tree reads the click's place from the message position: the
    // pointer goes there and both messages come through the queue.
    POINT screen = pt;
    ClientToScreen(TocTest::Tree(), &screen);
    SetCursorPos(screen.x, screen.y);
    // Under Wine the pointer moves through the X server: the message position
    // is the new one only once the system reports it.
    POINT now = {};
    for (DWORD start = GetTickCount(); GetTickCount() - start < 5000;) {
        if (GetCursorPos(&now) && now.x == screen.x && now.y == screen.y)
            break;
        testsupport::PumpFor(10);
    }
    ASSERT_TRUE(now.x == screen.x && now.y == screen.y);
    PostMessageW(TocTest::Tree(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    PostMessageW(TocTest::Tree(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    TocTest::Settle();
}

// Walking the tree with the arrow keys follows jumps within the document
// only; a click follows a web address as well, never a local file.
TEST_F(TocTest, ArrowKeysFollowJumpsAndClicksFollowAddresses) {
    LoadAndWait(OutlinedPdf(4, {Entry("(Start)", Fit(1)),
                                Entry("(Website)", "/A << /S /URI /URI (HTTPS://example.com/toc) >>"),
                                Entry("(Local file)", "/A << /S /URI /URI (file:///C:/Windows/notepad.exe) >>"),
                                Entry("(End)", Fit(3))}));
    SetFocus(Tree());
    TreeView_SelectItem(Tree(), FindRow(L"Start"));
    for (const wchar_t* title : {L"Website", L"Local file", L"End"}) {
        SendMessageW(Tree(), WM_KEYDOWN, VK_DOWN, 0);
        Settle();
        EXPECT_EQ(title, SelectedTitle());
    }
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(PumpUntil([] { return gWindow->dm->CurrentPage() == 3; }));

    ClickRow(FindRow(L"Website"));
    Settle();
    EXPECT_EQ(opened, std::vector<std::wstring>{L"HTTPS://example.com/toc"});
    ClickRow(FindRow(L"Local file"));
    ClickRow(FindRow(L"Local file"));
    Settle();
    EXPECT_EQ(opened, std::vector<std::wstring>{L"HTTPS://example.com/toc"});
    // A click on the entry already selected follows it again.
    ClickRow(FindRow(L"Start"));
    Settle();
    EXPECT_EQ(L"Start", SelectedTitle());
    ASSERT_TRUE(PumpUntil([] { return gWindow->dm->CurrentPage() == 1; }));
    gWindow->dm->ShowPage(4, 0, false);
    ClickRow(FindRow(L"Start"));
    ASSERT_TRUE(PumpUntil([] { return gWindow->dm->CurrentPage() == 1; }));
}

std::wstring Infotip(const std::wstring& title) {
    WCHAR buffer[256] = {};
    NMTVGETINFOTIPW tip = {};
    tip.hdr = {TocTest::Tree(), static_cast<UINT_PTR>(kTocTreeId), static_cast<UINT>(TVN_GETINFOTIPW)};
    tip.pszText = buffer;
    tip.cchTextMax = 256;
    tip.hItem = TocTest::FindRow(title);
    TVITEMW item = {};
    item.mask = TVIF_PARAM;
    item.hItem = tip.hItem;
    TreeView_GetItem(TocTest::Tree(), &item);
    tip.lParam = item.lParam;
    SendMessageW(gWindow->hwndTocBox, WM_NOTIFY, kTocTreeId, reinterpret_cast<LPARAM>(&tip));
    return buffer;
}

bool Expanded(const std::wstring& title) {
    return (TreeView_GetItemState(TocTest::Tree(), TocTest::FindRow(title), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

void PressInTree(WPARAM key, bool shift) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    SendMessageW(TocTest::Tree(), WM_KEYDOWN, key, 0);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// Hovering an entry shows where it leads (only when it leaves the
// document); "*" and "/" open and close whole branches.
TEST_F(TocTest, InfotipsAndTheExpandAndCollapseKeys) {
    LoadAndWait(OutlinedPdf(
        3, {Entry("(A)", Fit(1), {Entry("(A1)", Fit(2), {Entry("(A1a)", Fit(3))})}, true),
            Entry("(Web)", "/A << /S /URI /URI (https://example.com/w) >>"),
            Entry("(Attachment)", "/A << /S /Launch /F << /Type /Filespec /F (docs/notes.txt) /EF << /F {2} >> >> >>",
                  {Entry("(Inside)", Fit(1))}, true)}));
    EXPECT_EQ(L"https://example.com/w", Infotip(L"Web"));
    EXPECT_EQ(L"\u9644\u4EF6: docs\\notes.txt", Infotip(L"Attachment"));
    EXPECT_EQ(L"", Infotip(L"A")) << "entries that only scroll have none";

    TreeView_SelectItem(Tree(), FindRow(L"A"));
    PressInTree(VK_MULTIPLY, false);
    EXPECT_TRUE(Expanded(L"A") && Expanded(L"A1"));
    PressInTree(VK_DIVIDE, false);
    EXPECT_FALSE(Expanded(L"A") || Expanded(L"A1"));
    EXPECT_TRUE(Expanded(L"Attachment")) << "only the selected branch";
    PressInTree(VK_MULTIPLY, true);
    EXPECT_TRUE(Expanded(L"A") && Expanded(L"A1") && Expanded(L"Attachment"));
    PressInTree(VK_DIVIDE, true);
    EXPECT_FALSE(Expanded(L"A") || Expanded(L"A1") || Expanded(L"Attachment"));
}

bool CanvasFillsFrame() {
    RECT frame, canvas;
    GetClientRect(gWindow->hwndFrame, &frame);
    GetWindowRect(gWindow->hwndCanvas, &canvas);
    return canvas.right - canvas.left == frame.right;
}

TEST_F(TocTest, TheCommandAndTheCloseButtonToggleTheBox) {
    LoadAndWait(SpecOutlinePdf());
    HWND box = gWindow->hwndTocBox;
    ASSERT_TRUE(IsWindowVisible(box));
    EXPECT_FALSE(CanvasFillsFrame());
    SendMessageW(gWindow->hwndFrame, WM_COMMAND, CmdToggleToc, 0);
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_FALSE(IsWindowVisible(gWindow->hwndSplitter));
    EXPECT_TRUE(CanvasFillsFrame());
    SendMessageW(gWindow->hwndFrame, WM_COMMAND, CmdToggleToc, 0);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(Tree(), GetFocus());
    HWND close = GetDlgItem(box, kTocCloseId);
    SendMessageW(box, WM_COMMAND, MAKEWPARAM(kTocCloseId, STN_CLICKED), reinterpret_cast<LPARAM>(close));
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_TRUE(CanvasFillsFrame());

    // Presentation hides the box and brings it back afterwards.
    SendMessageW(gWindow->hwndFrame, WM_COMMAND, CmdToggleToc, 0);
    SendMessageW(gWindow->hwndFrame, WM_COMMAND, CmdTogglePresentation, 0);
    EXPECT_FALSE(IsWindowVisible(box));
    SendMessageW(gWindow->hwndFrame, WM_COMMAND, CmdTogglePresentation, 0);
    EXPECT_TRUE(IsWindowVisible(box));

    // A document without an outline has no box to show.
    TearDown();
    SetUp();
    LoadAndWait(BarPagesPdf(3));
    EXPECT_FALSE(IsWindowVisible(gWindow->hwndTocBox));
    SendMessageW(gWindow->hwndFrame, WM_COMMAND, CmdToggleToc, 0);
    EXPECT_FALSE(IsWindowVisible(gWindow->hwndTocBox));
    EXPECT_FALSE(gWindow->tocVisible);
    EXPECT_TRUE(CanvasFillsFrame());
}

// Dragging to frame x: the move goes to the splitter in its own
// coordinates, as while it holds the mouse.
void DragTo(int frameX) {
    POINT pt = {frameX, 20};
    MapWindowPoints(gWindow->hwndFrame, gWindow->hwndSplitter, &pt, 1);
    SendMessageW(gWindow->hwndSplitter, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
}

int CanvasLeft() {
    RECT r;
    GetWindowRect(gWindow->hwndCanvas, &r);
    MapWindowPoints(HWND_DESKTOP, gWindow->hwndFrame, reinterpret_cast<POINT*>(&r), 2);
    return r.left;
}

void ResizeHost(HWND host, int clientDx, int clientDy) {
    RECT r = {0, 0, clientDx, clientDy};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(host, GWL_STYLE)), FALSE, 0);
    SetWindowPos(host, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
}

TEST_F(TocTest, TheSplitterDragsWithinItsLimitsAndTheWidthCarriesOver) {
    LoadAndWait(SpecOutlinePdf());
    // A quarter of the 800-pixel frame.
    EXPECT_EQ(200, BoxWidth());
    EXPECT_EQ(205, CanvasLeft());

    SendMessageW(gWindow->hwndSplitter, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 20));
    EXPECT_TRUE(gWindow->splitterDragging);
    struct Step {
        int x;
        int width;  // afterwards
        bool allowed;
    };
    // Between 150 and half the frame (400).
    const std::vector<Step> steps = {{300, 300, true}, {401, 300, false}, {400, 400, true},
                                     {149, 400, false}, {150, 150, true}, {260, 260, true}};
    for (const Step& s : steps) {
        DragTo(s.x);
        EXPECT_EQ(s.width, BoxWidth()) << "drag to " << s.x;
        EXPECT_EQ(s.width + kSplitterDx, CanvasLeft()) << "drag to " << s.x;
        EXPECT_EQ(s.allowed ? gViewerRes.cursorSizeWE : gViewerRes.cursorNo, GetCursor()) << "drag to " << s.x;
    }
    SendMessageW(gWindow->hwndSplitter, WM_LBUTTONUP, 0, MAKELPARAM(2, 20));
    EXPECT_FALSE(gWindow->splitterDragging);
    DragTo(350);
    EXPECT_EQ(260, BoxWidth()) << "moves without the button pressed do nothing";

    // The width is remembered when the frame changes and the next viewer's
    // box opens with it.
    ResizeHost(host, 820, 600);
    EXPECT_EQ(260, gViewerSettings.sidebarDx);
    ViewerTest::TearDown();
    ViewerTest::SetUp();
    LoadAndWait(SpecOutlinePdf());
    EXPECT_EQ(260, BoxWidth());

    // In a frame narrower than 300 pixels the canvas keeps half.
    ResizeHost(host, 260, 400);
    EXPECT_EQ(130, BoxWidth());
    EXPECT_EQ(135, CanvasLeft());
}

}  // namespace
