// The viewer embedded in a host window: opening, painting, the scroll bars,
// the frame's commands and going away while pages render.
#include <thread>

#include "TvPdfViewer/document/EngineManager.h"
#include "TvPdfViewer/render/RenderCache.h"
#include "TvPdfViewer/document/UIWorkQueue.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/canvas/ViewerScrollbars.h"
#include "ViewerHost.h"
#include "TvPdfViewer/engine/PdfBuilder.h"
#include "TvPdfViewer/engine/XpsBuilder.h"
#include "support/TestSupport.h"

namespace {

constexpr COLORREF CANVAS_GREY = RGB(0x33, 0x33, 0x33);
constexpr COLORREF WHITE_COLOUR = RGB(255, 255, 255);
constexpr COLORREF LOAD_ERROR_YELLOW = RGB(255, 216, 0);

// Channels below 60 count as dark. That takes in black ink, and the canvas grey too (0x33 is 51),
// so the point asked about has to lie on a page.
bool IsDark(COLORREF c) { return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60; }

// SendMessageW returns after the frame has handled the command, so callers can check the model on
// the next line.
void SendCommand(int id) { SendMessageW(gWindow->hwndFrame, WM_COMMAND, id, 0); }

}  // namespace

TEST_F(ViewerTest, ThePagesArePaintedWhiteWithTheirInkOnTheDarkCanvas) {
    ASSERT_TRUE(Load(BarPagesPdf(3)));
    ASSERT_TRUE(WaitUntilRendered());
    SaveShot(L"viewer_pages");

    DisplayModel* dm = gWindow->dm;
    const RectI& page = dm->PageInfoFor(1)->pageOnScreen;
    PixelBuffer pixels = PixelBuffer::OfClientArea(gWindow->hwndCanvas);
    // Model coordinates can index the captured pixels only if the capture is exactly as large as
    // the canvas the model laid out.
    ASSERT_EQ(SizeI(pixels.Width(), pixels.Height()), gWindow->canvasRc.GetSize());
    // The bar's middle, a point of the page beside it, and the canvas left
    // of the page.
    PointI ink = dm->PageToScreen(1, PointD(150, 275));
    EXPECT_TRUE(IsDark(pixels.At(ink.x, ink.y)));
    PointI paper = dm->PageToScreen(1, PointD(50, 350));
    EXPECT_EQ(pixels.At(paper.x, paper.y), WHITE_COLOUR);
    // Half of page.x is a point beside the page only when there is a margin; with page.x at 0 it
    // would fall on the page's own edge.
    ASSERT_GT(page.x, 3);
    EXPECT_EQ(pixels.At(page.x / 2, page.y + page.dy / 2), CANVAS_GREY);
    EXPECT_EQ(pixels.At(page.x + page.dx / 2, page.y + page.dy + 1), CANVAS_GREY);
}

// A failed load still leaves the viewer marked as having an open document, only without a model,
// so docOpened must not be read as proof that dm is set.
TEST_F(ViewerTest, BytesThatAreNoDocumentShowTheLoadErrorAndTheFrameKeepsWorking) {
    EXPECT_FALSE(Load("abc"));
    EXPECT_EQ(gWindow->dm, nullptr);
    EXPECT_TRUE(gWindow->docOpened);
    ASSERT_TRUE(testsupport::PumpPostedMessages(2));
    UpdateWindow(gWindow->hwndCanvas);
    SaveShot(L"viewer_load_error");
    PixelBuffer pixels = PixelBuffer::OfClientArea(gWindow->hwndCanvas);
    // The place of the message is left open: more than 20 pixels of exactly this colour anywhere
    // on the canvas are enough.
    EXPECT_GT(pixels.CountColour(LOAD_ERROR_YELLOW), 20);
    EXPECT_EQ(pixels.At(3, 3), CANVAS_GREY);
    EXPECT_EQ(GetWindowLongPtrW(gWindow->hwndCanvas, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);

    // Commands that need a document do nothing.
    for (int id : {CmdNextPage, CmdLastPage, CmdRotateRight, CmdZoomIn, CmdFitPageSingle, CmdHistoryBack})
        SendCommand(id);
    EXPECT_EQ(gWindow->dm, nullptr);
}

TEST_F(ViewerTest, TheEngineIsChosenByTheDocumentsFirstBytes) {
    // All four bytes P, K, 3, 4 are needed for XPS. Three of them, or no bytes at all, fall to the
    // PDF engine, which is thus the default.
    EXPECT_EQ(EngineTypeForBytes("PK\x03\x04rest", 8), ENGINE_TYPE_XPS);
    EXPECT_EQ(EngineTypeForBytes("PK\x03", 3), ENGINE_TYPE_PDF);
    EXPECT_EQ(EngineTypeForBytes("%PDF-1.4", 8), ENGINE_TYPE_PDF);
    EXPECT_EQ(EngineTypeForBytes("", 0), ENGINE_TYPE_PDF);
    // A ZIP that is no XPS package goes to the XPS engine all the same, and fails there.
    EXPECT_FALSE(Load(std::string("PK\x03\x04", 4) + BarPagesPdf(1)));
    EXPECT_EQ(gWindow->dm, nullptr);
}

TEST_F(ViewerTest, AnXpsDocumentOpensInTheViewer) {
    ASSERT_TRUE(Load(ZipParts(PagesXpsParts({SquarePage("816", "1056"), SquarePage("400", "300")}))));
    ASSERT_NE(gWindow->dm, nullptr);
    EXPECT_EQ(gWindow->dm->Engine()->PageCount(), 2);
    EXPECT_STREQ(gWindow->dm->Engine()->DefaultExtension(), L".xps");
    // The sizes given as text in the XPS come back as the same numbers, so the engine's page units
    // here are the 1/96 inch of XPS.
    RectD second = gWindow->dm->Engine()->PageBounds(2);
    EXPECT_EQ(second.dx, 400);
    EXPECT_EQ(second.dy, 300);
}

// A plain TEST, without the fixture, so nothing creates a viewer; it also relies on earlier tests
// having cleared gWindow when they closed theirs.
TEST(ViewerWithoutWindow, LoadingWithoutAViewerFails) {
    ASSERT_EQ(gWindow, nullptr);
    std::string pdf = BarPagesPdf(1);
    EXPECT_FALSE(LoadViewerDocument(pdf.data(), pdf.size()));
}

TEST(ViewerScrollbars, APageStepKeepsFivePercentOfTheViewExceptWhenFittingPages) {
    // For a view of 1000 the five percent are 50: page is 1000 - 50 = 950 and max is 3000 - 50 - 1
    // = 2949. Fitting whole pages keeps nothing back, giving 1000 and 2999, and neither does the
    // horizontal bar, with 800 and 1600 - 1 = 1599. A document exactly as large as its view gets a
    // hidden bar with max 99 and page 100.
    struct Case {
        const char* name;
        ScrollbarLayout got, expected;
    } cases[] = {
        {"3000 pixels in a 1000-pixel view", VerticalScrollbarFor(1000, 3000, 0, 100), {2949, 950, 0, true}},
        {"fit page", VerticalScrollbarFor(1000, 3000, 500, ZoomFitPage), {2999, 1000, 500, true}},
        {"fit width", VerticalScrollbarFor(1000, 3000, 500, ZoomFitWidth), {2949, 950, 500, true}},
        {"not taller than the view", VerticalScrollbarFor(1000, 1000, 0, 100), {99, 100, 0, false}},
        {"wider than the view", HorizontalScrollbarFor(800, 1600, 30), {1599, 800, 30, true}},
        {"as wide as the view", HorizontalScrollbarFor(800, 800, 0), {99, 100, 0, false}},
        // Five billion pixels (100,000 pages at 6400 %) count in steps of
        // ceil(4,999,999,950 / 2^30) = 5 pixels: max 4,999,999,949 / 5, page 950 / 5.
        {"taller than a bar counts", VerticalScrollbarFor(1000, 5000000000LL, 4000000000LL, 100),
         {999999989, 190, 800000000, true, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got.max, c.expected.max);
        EXPECT_EQ(c.got.page, c.expected.page);
        EXPECT_EQ(c.got.pos, c.expected.pos);
        EXPECT_EQ(c.got.shown, c.expected.shown);
        EXPECT_EQ(c.got.unit, c.expected.unit);
    }
    // The largest position stays document minus view.
    ScrollbarLayout v = cases[0].got;
    // Windows lets a bar's position reach max - page + 1, here 2949 - 950 + 1 = 2000, which is
    // 3000 - 1000. Taking the same 50 off both values is what keeps the end of the document
    // reachable.
    EXPECT_EQ(v.max - v.page + 1, 2000);
}

TEST_F(ViewerTest, TheScrollBarsFollowTheModelAndScrollIt) {
    ASSERT_TRUE(Load(BarPagesPdf(6)));
    DisplayModel* dm = gWindow->dm;
    HWND canvas = gWindow->hwndCanvas;
    // Six pages of 400 points are taller than the 600-pixel host, while 300 points fit across its
    // 800 pixels.
    ASSERT_TRUE(GetWindowLongPtrW(canvas, GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(GetWindowLongPtrW(canvas, GWL_STYLE) & WS_HSCROLL);

    SizeI viewport = dm->ViewportSize();
    SizeL document = dm->DocumentSize();
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(canvas, SB_VERT, &si);
    ScrollbarLayout expected = VerticalScrollbarFor(viewport.dy, document.dy, 0, dm->ZoomVirtual());
    EXPECT_EQ(si.nMax, expected.max);
    EXPECT_EQ(static_cast<int>(si.nPage), expected.page);
    EXPECT_EQ(si.nPos, 0);

    // The paging step is the bar's own page value, so a strip of the old view stays visible.
    SendMessageW(canvas, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(dm->ScrollOffset().y, expected.page);
    SendMessageW(canvas, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(dm->ScrollOffset().y, document.dy - viewport.dy);
    // One line is 16 pixels, counted back from the very end, where the offset is document minus
    // viewport.
    SendMessageW(canvas, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(dm->ScrollOffset().y, document.dy - viewport.dy - 16);
    // One wheel notch down scrolls by lines.
    SendMessageW(canvas, WM_VSCROLL, SB_TOP, 0);
    SendMessageW(canvas, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_GT(dm->ScrollOffset().y, 0);
    EXPECT_EQ(dm->CurrentPage(), 1);
    ASSERT_TRUE(WaitUntilRendered());
    SaveShot(L"viewer_scrolled");
}

TEST_F(ViewerTest, FrameCommandsChangePageModeZoomAndRotation) {
    ASSERT_TRUE(Load(BarPagesPdf(5)));
    DisplayModel* dm = gWindow->dm;
    // Each row is a command with the whole state expected after it. The rows run on one document
    // and build on each other, so inserting or moving one changes what the later ones start from:
    // back goes to page 2 only because the last-page command left from there.
    struct Step {
        int command;
        int page;
        DisplayMode mode;
        float zoom;
        int rotation;
    } steps[] = {
        {CmdNextPage, 2, DisplayMode::Continuous, 100, 0},
        {CmdLastPage, 5, DisplayMode::Continuous, 100, 0},
        {CmdHistoryBack, 2, DisplayMode::Continuous, 100, 0},
        {CmdHistoryForward, 5, DisplayMode::Continuous, 100, 0},
        {CmdFirstPage, 1, DisplayMode::Continuous, 100, 0},
        {CmdToggleContinuous, 1, DisplayMode::SinglePage, 100, 0},
        {CmdFacing, 1, DisplayMode::Facing, 100, 0},
        {CmdSinglePage, 1, DisplayMode::SinglePage, 100, 0},
        {CmdRotateRight, 1, DisplayMode::SinglePage, 100, 90},
        {CmdRotateLeft, 1, DisplayMode::SinglePage, 100, 0},
        {CmdZoomIn, 1, DisplayMode::SinglePage, 120, 0},
        {CmdActualSize, 1, DisplayMode::SinglePage, 100, 0},
        // Fit width switches to continuous; the same toggle returns.
        {CmdFitWidthContinuous, 1, DisplayMode::Continuous, ZoomFitWidth, 0},
        {CmdFitWidthContinuous, 1, DisplayMode::SinglePage, 100, 0},
        // From one fit toggle to the other and back to what was before both.
        {CmdFitWidthContinuous, 1, DisplayMode::Continuous, ZoomFitWidth, 0},
        {CmdFitPageSingle, 1, DisplayMode::SinglePage, ZoomFitPage, 0},
        {CmdFitPageSingle, 1, DisplayMode::SinglePage, 100, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        SendCommand(step.command);
        EXPECT_EQ(dm->CurrentPage(), step.page);
        EXPECT_EQ(dm->GetDisplayMode(), step.mode);
        EXPECT_NEAR(dm->ZoomVirtual(), step.zoom, 0.01);
        EXPECT_EQ(dm->Rotation(), step.rotation);
    }
}

TEST_F(ViewerTest, WorkQueuedByAnotherThreadRunsWhenTheCanvasWakes) {
    // Binds the item to the viewer and reports whether it ran on the test's thread; on another
    // thread it would store false and the wait below would run out.
    struct Flag : UIThreadWorkItem {
        explicit Flag(bool* ran) : UIThreadWorkItem(gWindow), ran(ran) {}
        void Execute() override { *ran = GetCurrentThreadId() == uiThread; }
        bool* ran;
        DWORD uiThread = 0;
    };
    bool ran = false;
    DWORD uiThread = GetCurrentThreadId();
    std::thread([&] {
        auto* item = new Flag(&ran);
        // The thread id is set before queueing, since from then on the queue may run the item and
        // delete it.
        item->uiThread = uiThread;
        QueueWorkItem(item);
    }).join();
    // Nothing here runs the queue by hand: pumping has to deliver the wake-up that does.
    EXPECT_TRUE(PumpUntil([&] { return ran; }));
}

TEST_F(ViewerTest, DestroyingTheViewerWhilePagesRenderNeitherHangsNorLeavesBitmaps) {
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        // Each round ends with the viewer destroyed, so rounds 1 and 2 need a new one. The struct
        // from CreateViewer outlives the viewer and is freed apart from it; the last one is left
        // to TearDown.
        if (!gWindow) {
            free(windows);
            windows = CreateViewer(host, GetModuleHandleW(nullptr));
            ASSERT_TRUE(windows);
            SendMessageW(host, WM_SIZE, SIZE_RESTORED, 0);
        }
        ASSERT_TRUE(Load(SlowPagesPdf(4)));
        // Close at once; once the first render is under way; once a page
        // is kept as a bitmap.
        if (round == 1) {
            ASSERT_TRUE(PumpUntil([] { return !TheRenderCache()->Idle(); }));
        } else if (round == 2) {
            ASSERT_TRUE(PumpUntil([] { return TheRenderCache()->CachedCount() > 0; }));
        }
        if (round == 1) {
            // The close command first: the viewer stays, empty.
            SendCommand(CmdCloseDocument);
            EXPECT_EQ(gWindow->dm, nullptr);
            EXPECT_FALSE(gWindow->docOpened);
            WCHAR title[64] = {};
            GetWindowTextW(gWindow->hwndFrame, title, 64);
            EXPECT_STREQ(title, L"Tavrel Pdf & Xps Viewer");
            EXPECT_TRUE(TheRenderCache()->Idle());
        }
        // Kept because gWindow is null once the viewer is gone, and the window handle is still
        // needed for the check.
        HWND frame = gWindow->hwndFrame;
        DestroyViewer(gWindow);
        EXPECT_EQ(gWindow, nullptr);
        EXPECT_FALSE(IsWindow(frame));
        EXPECT_TRUE(TheRenderCache()->Idle());
        EXPECT_EQ(TheRenderCache()->CachedCount(), 0);
        ASSERT_TRUE(testsupport::PumpPostedMessages());
    }
}

TEST_F(ViewerTest, DestroyingTheHostWindowTakesTheViewerWithIt) {
    ASSERT_TRUE(Load(BarPagesPdf(2)));
    // DestroyWindow also destroys the child windows before it returns, so the checks follow
    // without pumping.
    DestroyWindow(host);
    // Keeps TearDown from destroying the window a second time.
    host = nullptr;
    EXPECT_EQ(gWindow, nullptr);
    EXPECT_TRUE(TheRenderCache()->Idle());
    EXPECT_EQ(TheRenderCache()->CachedCount(), 0);
}

TEST_F(ViewerTest, AThousandPagePdfShowsItsFirstPageAndScrollsToTheEndWithinTheCache) {
    ASSERT_TRUE(Load(BarPagesPdf(1000)));
    ASSERT_TRUE(WaitUntilRendered());
    DisplayModel* dm = gWindow->dm;
    PointI ink = dm->PageToScreen(1, PointD(150, 275));
    EXPECT_TRUE(IsDark(PixelBuffer::OfClientArea(gWindow->hwndCanvas).At(ink.x, ink.y)));

    // Page by page down to the end, painting as the user would see it.
    HWND canvas = gWindow->hwndCanvas;
    for (int i = 0; i < 200; i++) {
        SendMessageW(canvas, WM_VSCROLL, SB_PAGEDOWN, 0);
        // Paints at once instead of on the next pump, so each position goes through painting
        // before the number of cached bitmaps is checked against the limit.
        UpdateWindow(canvas);
        EXPECT_LE(TheRenderCache()->CachedCount(), MAX_BITMAPS_CACHED);
    }
    SendMessageW(canvas, WM_VSCROLL, SB_BOTTOM, 0);
    ASSERT_TRUE(WaitUntilRendered());
    ink = dm->PageToScreen(1000, PointD(150, 275));
    EXPECT_EQ(dm->CurrentPage(), 1000);
    POINT onScreen = {ink.x, ink.y};
    ClientToScreen(canvas, &onScreen);
    // The class name only serves the failure message, to tell whether another window covers the
    // point.
    char cls[64] = "";
    GetClassNameA(WindowFromPoint(onScreen), cls, 64);
    // The window repaints once the render thread's news arrives.
    COLORREF seen = 0;
    EXPECT_TRUE(PumpUntil([&] { return IsDark(seen = PixelBuffer::OfClientArea(canvas).At(ink.x, ink.y)); }))
        << "colour " << std::hex << seen << std::dec << " at " << ink.x << "," << ink.y << " of a canvas of " << gWindow->canvasRc.dx << "x"
        << gWindow->canvasRc.dy << "; window there: " << cls;
    EXPECT_LE(TheRenderCache()->CachedCount(), MAX_BITMAPS_CACHED);
    SaveShot(L"viewer_last_page");
}

// A long document is shown before the sizes of all its pages are known (the
// first page's stands for them meanwhile); once they are, the layout takes
// them and the view stays on its page.
TEST_F(ViewerTest, PageSizesMeasuredAfterLoadingReachTheLayout) {
    TestPage first, other;
    first.extra = "/MediaBox [0 0 300 400]";
    other.extra = "/MediaBox [0 0 600 300]";
    std::vector<TestPage> pages(3000, other);
    pages[0] = first;
    PdfBuilder builder;
    ASSERT_TRUE(Load(builder.BuildPages(pages)));
    DisplayModel* dm = gWindow->dm;
    ASSERT_TRUE(dm);
    EXPECT_EQ(RectD(0, 0, 300, 400), dm->PageInfoFor(1)->mediaBox);
    // The last page starts out with the first page's 300 x 400; its own 600 x 300 marks that the
    // measured sizes have arrived.
    ASSERT_TRUE(PumpUntil([dm] { return dm->PageInfoFor(3000)->mediaBox == RectD(0, 0, 600, 300); }));
    EXPECT_EQ(RectD(0, 0, 600, 300), dm->PageInfoFor(2)->mediaBox);
    EXPECT_EQ(RectD(0, 0, 300, 400), dm->PageInfoFor(1)->mediaBox);
    EXPECT_EQ(1, dm->CurrentPage());
    // The last page is as wide as its own size at the current scale.
    EXPECT_NEAR(600 * dm->Scale(), dm->PageInfoFor(3000)->pos.dx, 2);
    ASSERT_TRUE(WaitUntilRendered());
}
