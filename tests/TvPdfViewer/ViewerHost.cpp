/*
 * Builds a real top-level window with the viewer inside it for each test, waits until the canvas
 * shows finished pages, and makes the PDF bytes the tests load. SetUp creates the host, then the
 * viewer, and sends a size message so that the host's window procedure stretches the viewer's
 * frame; TearDown undoes this in reverse. Waiting works by pumping messages on the test's own
 * thread until the render cache is idle, the visible pages paint from the cache and the canvas has
 * no area left to repaint.
 */
#include "ViewerHost.h"

#include <cstdio>
#include <cstdlib>

#include "TvPdfViewer/engine/PdfBuilder.h"
#include "support/TestSupport.h"
#include "TvPdfViewer/render/RenderCache.h"
#include "TvPdfViewer/frame/ViewerSettings.h"

namespace {

constexpr WCHAR HOST_CLASS[] = L"TavrelViewerTestHost";

// The host keeps its one child, the viewer's frame, filling its client area,
// as the reader's frame does with its client window.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // WM_PARENTNOTIFY can arrive when a child is created, so a new frame is fitted without waiting
    // for a resize.
    if (msg == WM_SIZE || msg == WM_PARENTNOTIFY) {
        RECT client;
        GetClientRect(hwnd, &client);
        if (HWND child = GetWindow(hwnd, GW_CHILD))
            SetWindowPos(child, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER);
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND CreateHost(int clientWidth, int clientHeight) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // A class can be registered only once per process under one name, so later tests find the
    // first one's.
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), HOST_CLASS, &wc)) {
        wc.lpfnWndProc = HostProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = HOST_CLASS;
        RegisterClassExW(&wc);
    }
    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE;
    RECT rect = {20, 20, 20 + clientWidth, 20 + clientHeight};
    // Grows the rectangle by borders and caption, so that the client area, not the whole window,
    // gets the requested size.
    AdjustWindowRectEx(&rect, style, FALSE, 0);
    return CreateWindowExW(0, HOST_CLASS, L"Tavrel viewer test", style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// The process's render cache lives for the whole test run.
class RenderCacheEnvironment : public ::testing::Environment {
public:
    void SetUp() override { StartRenderCache(); }
    void TearDown() override { StopRenderCache(); }
};
// Runs before main as a static initialiser, so the environment is registered before the tests
// start; the framework owns and deletes it.
const auto* const RENDER_CACHE_ENVIRONMENT = ::testing::AddGlobalTestEnvironment(new RenderCacheEnvironment);

}  // namespace

void ViewerTest::SetUp() {
    host = CreateHost(800, 600);
    ASSERT_TRUE(host);
    windows = CreateViewer(host, GetModuleHandleW(nullptr));
    ASSERT_TRUE(windows);
    // The viewer's frame becomes the host's client window.
    SendMessageW(host, WM_SIZE, SIZE_RESTORED, 0);
    ASSERT_TRUE(testsupport::PumpPostedMessages());
}

void ViewerTest::TearDown() {
    ReleaseViewerResources();
    free(windows);
    windows = nullptr;
    // A test that destroyed the host itself has set it to null.
    if (host)
        DestroyWindow(host);
    testsupport::PumpPostedMessages();
}

bool VisiblePagesRendered() {
    DisplayModel* dm = gWindow ? gWindow->dm : nullptr;
    RenderCache* cache = TheRenderCache();
    if (!dm || !cache)
        return false;
    // Paint once more into memory: 0 means everything came from bitmaps of
    // the current zoom.
    HDC dc = CreateCompatibleDC(nullptr);
    bool done = true;
    for (int n = 1; n <= dm->PageCount() && done; n++) {
        const PageInfo* info = dm->PageInfoFor(n);
        if (info->visibleRatio > 0) {
            RectI bounds = info->pageOnScreen.Intersect(RectI(0, 0, dm->ViewportSize().dx, dm->ViewportSize().dy));
            // Nothing is shown from this DC; only the return value counts, and the first page that
            // is not ready ends the loop.
            done = cache->PaintPage(dc, bounds, dm, n, info, gWindow) == 0;
        }
    }
    DeleteDC(dc);
    return done;
}

bool ViewerTest::WaitUntilRendered() {
    return PumpUntil([] {
        if (!gWindow || !gWindow->dm || !TheRenderCache()->Idle())
            return false;
        bool done = VisiblePagesRendered();
        if (done)
            UpdateWindow(gWindow->hwndCanvas);
        // Painting may leave or bring a new invalid area, and then the pump goes round again.
        return done && !GetUpdateRect(gWindow->hwndCanvas, nullptr, FALSE);
    });
}

void ViewerTest::SaveShot(const wchar_t* name) {
    // --hold=MS keeps the window up for a look from outside, until it is
    // closed or the time is up.
    std::wstring hold = testsupport::CommandLineOption(L"hold");
    if (!hold.empty()) {
        HWND shown = host;
        PumpUntil([shown] { return !IsWindow(shown); }, static_cast<DWORD>(_wtoi(hold.c_str())));
    }
    std::wstring dir = testsupport::CommandLineOption(L"shots");
    if (dir.empty() || !gWindow)
        return;
    PixelBuffer::OfClientArea(gWindow->hwndCanvas).Save(testsupport::HostPathToWindows(dir) + L"\\" + name + L".bmp");
}

HiddenToolbar::HiddenToolbar() {
    gViewerSettings.toolbarVisible = false;
    ShowOrHideToolbar();
}

HiddenToolbar::~HiddenToolbar() {
    gViewerSettings.toolbarVisible = true;
    ShowOrHideToolbar();
}

std::string BarPagesPdf(int count) {
    TestPage page;
    page.extra = "/MediaBox [0 0 300 400]";
    page.content = "0 0 0 rg 100 250 100 50 re f";
    PdfBuilder builder;
    return builder.BuildPages(std::vector<TestPage>(count, page));
}

std::string SlowPagesPdf(int count) {
    std::string content = "0 0 1 rg\n";
    // 150 rows of 120 make 18,000 squares, the last at x 5 + 119 * 5 = 600 and y 5 + 149 * 5 =
    // 750.
    for (int y = 0; y < 150; y++) {
        for (int x = 0; x < 120; x++) {
            char square[64];
            snprintf(square, sizeof(square), "%d %d 1.5 1.5 re f\n", 5 + x * 5, 5 + y * 5);
            content += square;
        }
    }
    TestPage page;
    page.content = content;
    PdfBuilder builder;
    return builder.BuildPages(std::vector<TestPage>(count, page));
}
