// Mouse, wheel and keys on the viewer's canvas, and its full screen and
// presentation modes, in a host window of the test.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

#include "TvPdfViewer/canvas/CanvasInput.h"
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/canvas/ViewerKeyboard.h"
#include "winkit/WinUtil.h"
#include "ViewerHost.h"
#include "TvPdfViewer/engine/PdfBuilder.h"
#include "support/TestSupport.h"

namespace {

constexpr char LINK_URL[] = "http://example.com/manual";

// Five pages like BarPagesPdf; page 1 carries a web link over its bar and a
// link to page 3 over a second bar from (100, 100) to (200, 150).
std::string LinkPagesPdf() {
    std::vector<TestPage> pages(5);
    for (TestPage& page : pages) {
        page.extra = "/MediaBox [0 0 300 400]";
        page.content = "0 0 0 rg 100 250 100 50 re f";
    }
    // Objects of a fresh builder: 1 the page tree, then content and page
    // in turn, so page n is object 2n + 1.
    pages[0].content += " 0 0 1 rg 100 100 100 50 re f";
    pages[0].extra += std::string(" /Annots [") +
                      "<< /Type /Annot /Subtype /Link /Rect [100 250 200 300] /Border [0 0 0] "
                      "/A << /S /URI /URI (" + LINK_URL + ") >> >> "
                      "<< /Type /Annot /Subtype /Link /Rect [100 100 200 150] /Border [0 0 0] "
                      "/Dest [7 0 R /XYZ null null null] >> ]";
    PdfBuilder builder;
    return builder.BuildPages(pages);
}

LPARAM At(PointI pt) { return MAKELPARAM(pt.x, pt.y); }

void Send(UINT msg, WPARAM keys, PointI pt) { SendMessageW(gWindow->hwndCanvas, msg, keys, At(pt)); }

// A press and release with the pointer moved by (dx, dy) in between.
void Click(UINT down, UINT up, WPARAM keys, PointI pt, int dx = 0, int dy = 0) {
    WPARAM button = down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON;
    Send(down, keys | button, pt);
    PointI to(pt.x + dx, pt.y + dy);
    if (dx || dy)
        Send(WM_MOUSEMOVE, keys | button, to);
    Send(up, keys, to);
}

void SendCommand(int id) { SendMessageW(gWindow->hwndFrame, WM_COMMAND, id, 0); }

void Wheel(int delta, WPARAM keys = 0) {
    SendMessageW(gWindow->hwndCanvas, WM_MOUSEWHEEL, MAKEWPARAM(keys, delta), 0);
}

// Puts the pointer over a canvas point. The pointer moves through the
// display server, whose late reports of earlier moves may still arrive: the
// position must be reached and hold after a pump of what was posted meanwhile.
bool MovePointerTo(PointI pt) {
    POINT screen = {pt.x, pt.y};
    ClientToScreen(gWindow->hwndCanvas, &screen);
    auto there = [&screen] {
        POINT now;
        return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
    };
    for (int attempt = 0; attempt < 100; attempt++) {
        SetCursorPos(screen.x, screen.y);
        if (PumpUntil(there, 1000) && testsupport::PumpPostedMessages() && there())
            return true;
    }
    return false;
}

// The canvas point in the middle of page n's rectangle (page units) r.
PointI OnPage(int n, double x, double y) { return gWindow->dm->PageToScreen(n, PointD(x, y)); }

}  // namespace

TEST_F(ViewerTest, DraggingMovesTheDocumentByTheMouseDelta) {
    ASSERT_TRUE(Load(BarPagesPdf(6)));
    DisplayModel* dm = gWindow->dm;
    dm->MoveScrollY(300, false);
    PointI start(400, 300);
    struct Case {
        const char* name;
        UINT down, up;
        int dx, dy;
        int expectedDy;
    } cases[] = {
        // The document follows the pointer: dragging up scrolls down.
        {"left drag up", WM_LBUTTONDOWN, WM_LBUTTONUP, 0, -50, 50},
        {"left drag down", WM_LBUTTONDOWN, WM_LBUTTONUP, 0, 70, -70},
        {"right drag up", WM_RBUTTONDOWN, WM_RBUTTONUP, 0, -40, 40},
        // Within the system's drag rectangle a press stays a click.
        {"two pixels", WM_LBUTTONDOWN, WM_LBUTTONUP, 0, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int before = dm->ScrollOffset().y;
        Click(c.down, c.up, 0, start, c.dx, c.dy);
        EXPECT_EQ(dm->ScrollOffset().y - before, c.expectedDy);
        EXPECT_EQ(gWindow->mouseAction, MA_IDLE);
        EXPECT_NE(GetCapture(), gWindow->hwndCanvas);
    }
    // A drag in several moves adds them up, the release point included.
    int before = dm->ScrollOffset().y;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, start);
    EXPECT_EQ(gWindow->mouseAction, MA_DRAGGING);
    EXPECT_EQ(GetCapture(), gWindow->hwndCanvas);
    Send(WM_MOUSEMOVE, MK_LBUTTON, PointI(400, 280));
    Send(WM_MOUSEMOVE, MK_LBUTTON, PointI(400, 250));
    Send(WM_LBUTTONUP, 0, PointI(400, 230));
    EXPECT_EQ(dm->ScrollOffset().y - before, 70);

    // A drag whose capture another window takes ends there: later moves
    // without the button do not scroll.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, start);
    Send(WM_MOUSEMOVE, MK_LBUTTON, PointI(400, 280));
    SetCapture(host);
    EXPECT_EQ(gWindow->mouseAction, MA_IDLE);
    ReleaseCapture();
    before = dm->ScrollOffset().y;
    Send(WM_MOUSEMOVE, 0, PointI(400, 200));
    EXPECT_EQ(dm->ScrollOffset().y, before);
}

TEST_F(ViewerTest, AClickOnALinkFollowsItAndADragFromItDoesNot) {
    ASSERT_TRUE(Load(LinkPagesPdf()));
    ASSERT_TRUE(WaitUntilRendered());
    DisplayModel* dm = gWindow->dm;
    PointI link = OnPage(1, 150, 125);

    // Pressed on the link and dragged 20 pixels: the document moves.
    int before = dm->ScrollOffset().y;
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 0, link, 0, -20);
    EXPECT_EQ(dm->ScrollOffset().y - before, 20);
    EXPECT_EQ(dm->CurrentPage(), 1);
    EXPECT_EQ(gWindow->linkOnLastButtonDown, nullptr);

    // A press and release that move 2 pixels follow it.
    link = OnPage(1, 150, 125);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 0, link, 2, 0);
    EXPECT_EQ(dm->CurrentPage(), 3);
    EXPECT_EQ(gWindow->linkOnLastButtonDown, nullptr);
}

TEST_F(ViewerTest, TheCursorAndTheInfotipFollowWhatIsUnderThePointer) {
    ASSERT_TRUE(Load(LinkPagesPdf()));
    ASSERT_TRUE(WaitUntilRendered());
    auto cursorAt = [](PointI pt) {
        EXPECT_TRUE(MovePointerTo(pt));
        SetCursor(gViewerRes.cursorArrow);
        SendMessageW(gWindow->hwndCanvas, WM_SETCURSOR, reinterpret_cast<WPARAM>(gWindow->hwndCanvas),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    EXPECT_EQ(cursorAt(OnPage(1, 150, 275)), gViewerRes.cursorHand);
    EXPECT_TRUE(gWindow->infotipVisible);
    TOOLINFOW ti = {};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    WCHAR text[128] = {};
    ti.lpszText = text;
    ASSERT_TRUE(SendMessageW(gWindow->hwndInfotip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&ti)));
    EXPECT_STREQ(text, L"http://example.com/manual");
    // Its rectangle is the link's on the canvas.
    RectI linkOnScreen = gWindow->dm->PageToScreen(1, RectD(100, 250, 100, 50));
    EXPECT_EQ(RectI::FromRECT(ti.rect), linkOnScreen);

    // Over the page beside the link: the arrow (the page has no text), no tip.
    EXPECT_EQ(cursorAt(OnPage(1, 50, 350)), gViewerRes.cursorArrow);
    EXPECT_FALSE(gWindow->infotipVisible);
    EXPECT_EQ(SendMessageW(gWindow->hwndInfotip, TTM_GETTOOLCOUNT, 0, 0), 0);

    // While dragging: the drag cursor.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, PointI(5, 5));
    EXPECT_EQ(cursorAt(PointI(5, 5)), gViewerRes.cursorDrag);
    Send(WM_LBUTTONUP, 0, PointI(5, 5));
}

TEST_F(ViewerTest, HalfNotchesOfTheWheelAddUpAndCtrlWheelZoomsAroundThePointer) {
    ASSERT_TRUE(Load(BarPagesPdf(6)));
    DisplayModel* dm = gWindow->dm;
    auto scrolledBy = [&](std::initializer_list<int> deltas) {
        SendMessageW(gWindow->hwndCanvas, WM_VSCROLL, SB_TOP, 0);
        dm->MoveScrollY(200, false);
        gWindow->wheelAccumDelta = 0;
        for (int delta : deltas)
            Wheel(delta);
        return dm->ScrollOffset().y - 200;
    };
    int notch = scrolledBy({-WHEEL_DELTA});
    EXPECT_GT(notch, 0);
    EXPECT_EQ(notch % 16, 0);  // whole lines of 16 pixels
    EXPECT_EQ(scrolledBy({-WHEEL_DELTA / 2, -WHEEL_DELTA / 2}), notch);
    EXPECT_EQ(scrolledBy({-30, -30, -30, -30}), notch);
    EXPECT_EQ(scrolledBy({WHEEL_DELTA}), -notch);
    // Less than a line does nothing yet.
    EXPECT_EQ(scrolledBy({-10}), 0);

    // Ctrl+wheel: the document point under the pointer stays there (on a
    // page wider than the canvas, which is not centred).
    dm->SetZoom(250);
    PointI pointer(300, 250);
    ASSERT_TRUE(MovePointerTo(pointer));
    int page = dm->PageAtPoint(pointer);
    ASSERT_TRUE(dm->ValidPageNo(page));
    PointD under = dm->ScreenToPage(pointer, page);
    struct Step {
        int delta;
        float factor;
    } steps[] = {{WHEEL_DELTA, 1.2f}, {WHEEL_DELTA, 1.2f}, {-WHEEL_DELTA, 0.8333333f}};
    for (const Step& step : steps) {
        float zoom = dm->ZoomVirtual();
        Wheel(step.delta, MK_CONTROL);
        EXPECT_NEAR(dm->ZoomVirtual(), zoom * step.factor, 0.01);
        PointI now = dm->PageToScreen(page, under);
        EXPECT_LE(abs(now.x - pointer.x), 1);
        EXPECT_LE(abs(now.y - pointer.y), 1);
    }
}

TEST_F(ViewerTest, PresentationAndFullScreenComeAndGoRestoringTheView) {
    ASSERT_TRUE(Load(BarPagesPdf(5)));
    DisplayModel* dm = gWindow->dm;
    SendCommand(CmdZoomIn);
    HWND frame = gWindow->hwndFrame;
    RectI frameRect = WindowRect(frame);
    float zoom = dm->ZoomVirtual();
    DisplayMode mode = dm->GetDisplayMode();
    RectI screen = FullscreenRect(frame);
    auto hasEdge = [] { return (GetWindowLongPtrW(gWindow->hwndCanvas, GWL_EXSTYLE) & WS_EX_STATICEDGE) != 0; };
    auto expectNormal = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_FALSE(gWindow->presentation);
        EXPECT_FALSE(gWindow->fullScreen);
        EXPECT_EQ(dm->GetDisplayMode(), mode);
        EXPECT_FLOAT_EQ(dm->ZoomVirtual(), zoom);
        EXPECT_EQ(WindowRect(frame), frameRect);
        EXPECT_TRUE(hasEdge());
        EXPECT_EQ(GetWindowLongPtrW(frame, GWL_STYLE) & WS_MAXIMIZE, 0);
    };

    SendCommand(CmdTogglePresentation);
    EXPECT_TRUE(gWindow->presentation);
    EXPECT_EQ(dm->GetDisplayMode(), DisplayMode::SinglePage);
    EXPECT_EQ(dm->ZoomVirtual(), ZoomFitPage);
    EXPECT_EQ(WindowRect(frame), screen);
    EXPECT_EQ(gWindow->canvasRc.GetSize(), screen.GetSize());
    EXPECT_FALSE(hasEdge());
    ASSERT_TRUE(WaitUntilRendered());
    SaveShot(L"viewer_presentation");
    PixelBuffer pixels = PixelBuffer::OfClientArea(gWindow->hwndCanvas);
    EXPECT_EQ(pixels.At(2, screen.dy / 2), RGB(0, 0, 0));
    // A click pages forward, Shift+click and a right click back.
    PointI middle(screen.dx / 2, screen.dy / 2);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 0, middle);
    EXPECT_EQ(dm->CurrentPage(), 2);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 0, middle);
    EXPECT_EQ(dm->CurrentPage(), 3);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_SHIFT, middle);
    EXPECT_EQ(dm->CurrentPage(), 2);
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, 0, middle);
    EXPECT_EQ(dm->CurrentPage(), 1);
    // Escape leaves.
    SendMessageW(frame, WM_CHAR, VK_ESCAPE, 0);
    expectNormal("Escape");

    SendCommand(CmdToggleFullScreen);
    EXPECT_TRUE(gWindow->fullScreen);
    EXPECT_EQ(dm->GetDisplayMode(), mode);
    EXPECT_FLOAT_EQ(dm->ZoomVirtual(), zoom);
    EXPECT_EQ(WindowRect(frame), screen);
    EXPECT_FALSE(hasEdge());
    ASSERT_TRUE(WaitUntilRendered());
    SaveShot(L"viewer_full_screen");
    // A right double click pages back twice.
    dm->ShowPage(4);
    SendMessageW(gWindow->hwndCanvas, WM_RBUTTONDOWN, MK_RBUTTON, At(middle));
    SendMessageW(gWindow->hwndCanvas, WM_RBUTTONUP, 0, At(middle));
    SendMessageW(gWindow->hwndCanvas, WM_RBUTTONDBLCLK, MK_RBUTTON, At(middle));
    SendMessageW(gWindow->hwndCanvas, WM_RBUTTONUP, 0, At(middle));
    EXPECT_EQ(dm->CurrentPage(), 2);
    // From full screen straight to presentation, and back to normal.
    SendCommand(CmdTogglePresentation);
    EXPECT_FALSE(gWindow->fullScreen);
    EXPECT_TRUE(gWindow->presentation);
    SendCommand(CmdTogglePresentation);
    expectNormal("presentation toggled off");

    // Outside both modes a right double click does nothing.
    dm->ShowPage(4);
    SendMessageW(gWindow->hwndCanvas, WM_RBUTTONDBLCLK, MK_RBUTTON, At(middle));
    SendMessageW(gWindow->hwndCanvas, WM_RBUTTONUP, 0, At(middle));
    EXPECT_EQ(dm->CurrentPage(), 4);

    // Closing the document ends presentation.
    SendCommand(CmdTogglePresentation);
    SendCommand(CmdCloseDocument);
    EXPECT_FALSE(gWindow->presentation);
    EXPECT_EQ(WindowRect(frame), frameRect);
}

TEST_F(ViewerTest, MiddleButtonAutoScrollsUntilTheNextPress) {
    ASSERT_TRUE(Load(BarPagesPdf(6)));
    DisplayModel* dm = gWindow->dm;
    PointI start(400, 200);
    Send(WM_MBUTTONDOWN, MK_MBUTTON, start);
    EXPECT_EQ(gWindow->mouseAction, MA_AUTO_SCROLLING);
    Send(WM_MOUSEMOVE, 0, PointI(400, 255));
    EXPECT_EQ(gWindow->autoScrollSpeed, PointI(0, 5));
    Send(WM_MOUSEMOVE, 0, PointI(391, 200));
    EXPECT_EQ(gWindow->autoScrollSpeed, PointI(0, 0));  // -9 / 10 truncates to 0
    Send(WM_MOUSEMOVE, 0, PointI(400, 300));
    int before = dm->ScrollOffset().y;
    EXPECT_TRUE(PumpUntil([&] { return dm->ScrollOffset().y >= before + 50; }));
    // A left press ends it without starting a drag.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, start);
    EXPECT_EQ(gWindow->mouseAction, MA_IDLE);
    Send(WM_LBUTTONUP, 0, start);
    int stopped = dm->ScrollOffset().y;
    EXPECT_TRUE(PumpUntil([&] { return gWindow->autoScrollSpeed == PointI(); }));
    EXPECT_EQ(dm->ScrollOffset().y, stopped);
}

TEST_F(ViewerTest, KeysOfTheViewerWithoutAHost) {
    ASSERT_TRUE(Load(BarPagesPdf(6)));
    DisplayModel* dm = gWindow->dm;
    // Without a host's accelerators the arrows, Home and End are the viewer's.
    struct Case {
        WPARAM key;
        bool inTextBox;
        bool handled;
        int page;
    } cases[] = {
        {VK_END, false, true, 6},   {VK_HOME, false, true, 1},  {VK_RIGHT, false, true, 2},
        {VK_LEFT, false, true, 1},  {VK_END, true, false, 1},   {'Q', false, false, 1},
        {VK_NEXT, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(OnViewerKeyDown(gWindow, c.key, c.inTextBox), c.handled);
        if (c.page) {
            EXPECT_EQ(dm->CurrentPage(), c.page);
        }
    }
    // "i" shows the page information only in full screen; its text.
    WCHAR* info = PageInfoText(gWindow, 3);
    EXPECT_STREQ(info, L"页码: 3 / 6");
    free(info);
    // Without a document only Tab and Escape are keys.
    SendCommand(CmdCloseDocument);
    EXPECT_FALSE(OnViewerKeyDown(gWindow, VK_NEXT, false));
    EXPECT_FALSE(OnViewerChar(gWindow, ' '));
    EXPECT_TRUE(OnViewerChar(gWindow, VK_ESCAPE));
}
