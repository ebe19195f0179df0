// The table-of-contents box: its tree, the entry of the current page, the
// entries followed by keyboard and mouse, showing and hiding, the splitter.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "TocDocuments.h"
#include "TocTestUtil.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/toc/TocBox.h"
#include "TvPdfViewer/toc/TocTree.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/frame/ViewerSettings.h"
#include "TvPdfViewer/engine/links/StructuredPdf.h"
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

// Canvas size changes that lay the document's pages out again.
int gRelayouts = 0;

LRESULT CALLBACK CountRelayouts(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    DisplayModel* dm = msg == WM_SIZE && gWindow ? gWindow->dm : nullptr;
    SizeI before = dm ? dm->WindowSize() : SizeI();
    LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
    if (dm && gWindow->dm == dm && dm->WindowSize() != before)
        gRelayouts++;
    return result;
}

// The box takes its place before the pages are first laid out: showing it
// must not lay them all out again for the narrower canvas before the first
// page can be painted.
TEST_F(TocTest, ThePagesAreLaidOutOnceBesideTheBox) {
    gRelayouts = 0;
    ASSERT_TRUE(SetWindowSubclass(gWindow->hwndCanvas, CountRelayouts, 2, 0));
    LoadAndWait(SpecOutlinePdf());
    RemoveWindowSubclass(gWindow->hwndCanvas, CountRelayouts, 2);
    ASSERT_TRUE(IsWindowVisible(gWindow->hwndTocBox));
    EXPECT_EQ(0, gRelayouts);
    EXPECT_EQ(gWindow->CanvasSizeWithoutScrollbars(), gWindow->dm->WindowSize());
}

// Whether the outline had been read when the canvas first painted the whole
// page, and whether the viewer took that paint for its first; -1 before it.
int gOutlineAtFirstPaint = -1;
int gFirstPaintSeenBefore = -1;

LRESULT CALLBACK RecordOutlineAtFirstPaint(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (msg == WM_PAINT && gOutlineAtFirstPaint < 0 && VisiblePagesRendered()) {
        gOutlineAtFirstPaint = gWindow->tocRoot || TreeView_GetCount(gWindow->hwndTocTree) > 0;
        gFirstPaintSeenBefore = gWindow->firstPaintReported;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

// A document loaded into the viewer in place of another one reads its
// outline only after its own first page is painted, as the first document
// did (its page takes a while to render; the outline is read at once).
TEST_F(TocTest, ADocumentReplacingAnotherReadsItsOutlineAfterItsFirstPage) {
    LoadAndWait(SpecOutlinePdf());
    gOutlineAtFirstPaint = -1;
    ASSERT_TRUE(SetWindowSubclass(gWindow->hwndCanvas, RecordOutlineAtFirstPaint, 3, 0));
    ASSERT_TRUE(Load(OutlinedPdf(3, {Entry("(One)", Fit(1)), Entry("(Three)", Fit(3))}, ManySquaresContent())));
    EXPECT_TRUE(PumpUntil([] { return gOutlineAtFirstPaint >= 0; }));
    RemoveWindowSubclass(gWindow->hwndCanvas, RecordOutlineAtFirstPaint, 3);
    EXPECT_EQ(0, gFirstPaintSeenBefore) << "the first document's first paint was taken for this one's";
    EXPECT_EQ(0, gOutlineAtFirstPaint);
    ASSERT_TRUE(PumpUntil([] { return gWindow->firstPaintReported && TocTreeComplete(gWindow); }));
    EXPECT_EQ(2u, TreeView_GetCount(Tree()));
    EXPECT_EQ(L"One", SelectedTitle());
}

// A thread that takes the document's lock at the first complete paint,
// before the tree's fill can begin, and holds it as a long render would.
struct DocumentHolder {
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread thread;
    bool started = false;
    std::atomic<bool> gaveUp{false};

    void Start(CPdfEngine* engine) {
        started = true;
        thread = std::thread([this, engine] {
            EnterCriticalSection(&engine->docLock);
            SetEvent(held);
            // A viewer that waits for the lock gets it back after this.
            gaveUp = WaitForSingleObject(release, 10000) != WAIT_OBJECT_0;
            LeaveCriticalSection(&engine->docLock);
        });
        WaitForSingleObject(held, 30000);
    }
    ~DocumentHolder() {
        SetEvent(release);
        if (thread.joinable())
            thread.join();
        CloseHandle(held);
        CloseHandle(release);
    }
};
DocumentHolder* gHolder = nullptr;
int gTicks = 0;

void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) { gTicks++; }

LRESULT CALLBACK HoldDocumentAtFirstPaint(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
    if (msg == WM_PAINT && gHolder && !gHolder->started && gWindow && gWindow->firstPaintReported)
        gHolder->Start(static_cast<CPdfEngine*>(gWindow->dm->Engine()));
    return result;
}

// Reading the outline waits for the document like anything else; the
// viewer must not: it goes on handling its messages meanwhile.
TEST_F(TocTest, TheViewerGoesOnWhileTheOutlineIsRead) {
    DocumentHolder holder;
    gHolder = &holder;
    ASSERT_TRUE(SetWindowSubclass(gWindow->hwndCanvas, HoldDocumentAtFirstPaint, 4, 0));
    ASSERT_TRUE(Load(SpecOutlinePdf()));
    ASSERT_TRUE(PumpUntil([] { return gHolder->started; }));
    RemoveWindowSubclass(gWindow->hwndCanvas, HoldDocumentAtFirstPaint, 4);
    // A timer of our own: its ticks come after the fill's first ones.
    gTicks = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, CountTick);
    ASSERT_TRUE(timer);
    EXPECT_TRUE(PumpUntil([] { return gTicks >= 3 || gHolder->gaveUp; }));
    KillTimer(nullptr, timer);
    EXPECT_FALSE(holder.gaveUp) << "the viewer waited for the document while the outline was read";
    EXPECT_FALSE(TocTreeComplete(gWindow));
    SetEvent(holder.release);
    holder.thread.join();
    gHolder = nullptr;
    ASSERT_TRUE(PumpUntil([] { return TocTreeComplete(gWindow); }));
    EXPECT_EQ(5u, TreeView_GetCount(Tree()));
    EXPECT_EQ(L"A", SelectedTitle());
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
    // The pointer goes there as for a real click; the reader must take the
    // place from the press itself, since under Wine the message position can
    // still be the pointer's previous place when the click is reported.
    POINT screen = pt;
    ClientToScreen(TocTest::Tree(), &screen);
    SetCursorPos(screen.x, screen.y);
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
    tip.hdr = {TocTest::Tree(), static_cast<UINT_PTR>(TOC_TREE_ID), static_cast<UINT>(TVN_GETINFOTIPW)};
    tip.pszText = buffer;
    tip.cchTextMax = 256;
    tip.hItem = TocTest::FindRow(title);
    TVITEMW item = {};
    item.mask = TVIF_PARAM;
    item.hItem = tip.hItem;
    TreeView_GetItem(TocTest::Tree(), &item);
    tip.lParam = item.lParam;
    SendMessageW(gWindow->hwndTocBox, WM_NOTIFY, TOC_TREE_ID, reinterpret_cast<LPARAM>(&tip));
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
    HWND close = GetDlgItem(box, TOC_CLOSE_ID);
    SendMessageW(box, WM_COMMAND, MAKEWPARAM(TOC_CLOSE_ID, STN_CLICKED), reinterpret_cast<LPARAM>(close));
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
        EXPECT_EQ(s.width + SPLITTER_DX, CanvasLeft()) << "drag to " << s.x;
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
