// The reader on a screen of 144 dots per inch (run-at-dpi.sh gives this
// executable a prefix of its own at that dpi). A system-dpi-aware reader draws
// at the screen's resolution itself: the viewer scales pages and its own
// images by the dpi, while the main frame's toolbar keeps its 32 x 32 images.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "PixelBuffer.h"
#include "ViewerHost.h"
#include "app/FrameFixture.h"
#include "app/ResourceIds.h"
#include "TvPdfViewer/RenderCache.h"
#include "TvPdfViewer/ViewerResources.h"
#include "TvPdfViewer/ZoomAndRotation.h"

namespace {

constexpr int kDpi = 144;

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// Every test needs the screen at 144 dpi; without it they would prove nothing.
class ScreenAt144Dpi : public testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(ScreenDpi(), kDpi) << "the Wine prefix is not at 144 dpi: run through run-at-dpi.sh 144";
    }
};
const auto* const kScreenEnvironment = testing::AddGlobalTestEnvironment(new ScreenAt144Dpi);

bool IsDark(COLORREF c) { return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60; }

// Length of the run of pixels that `inRun` accepts through (x, y), along the row.
int RunAcross(const PixelBuffer& pixels, int x, int y, bool (*inRun)(COLORREF)) {
    int left = x, right = x;
    while (left > 0 && inRun(pixels.At(left - 1, y)))
        left--;
    while (right + 1 < pixels.Width() && inRun(pixels.At(right + 1, y)))
        right++;
    return inRun(pixels.At(x, y)) ? right - left + 1 : 0;
}

int RunDown(const PixelBuffer& pixels, int x, int y, bool (*inRun)(COLORREF)) {
    int top = y, bottom = y;
    while (top > 0 && inRun(pixels.At(x, top - 1)))
        top--;
    while (bottom + 1 < pixels.Height() && inRun(pixels.At(x, bottom + 1)))
        bottom++;
    return inRun(pixels.At(x, y)) ? bottom - top + 1 : 0;
}

bool IsBlue(COLORREF c) { return GetBValue(c) > 150 && GetRValue(c) < 120; }

// The bounds of the blue pixels inside `within`; empty when there are none.
RectI BlueMark(const PixelBuffer& pixels, RectI within) {
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    for (int y = within.y; y < within.y + within.dy; y++) {
        for (int x = within.x; x < within.x + within.dx; x++) {
            if (!IsBlue(pixels.At(x, y)))
                continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    return maxX < 0 ? RectI() : RectI(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

TEST(DpiAwareness, TheProcessDrawsAtTheScreensDpi) {
    // Not stretched by the system: the process is told the real dpi, and the
    // system's UI font grows with it (9 points: 12 pixels at 96 dpi, 18 at 144).
    EXPECT_TRUE(IsProcessDPIAware());
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    EXPECT_EQ(std::abs(metrics.lfMessageFont.lfHeight), 18);
}

TEST_F(ViewerTest, PageAtActualSizeIsOneAndAHalfTimesItsSizeAt96Dpi) {
    EXPECT_EQ(gWindow->dpi, kDpi);
    EXPECT_FLOAT_EQ(gWindow->uiScale, 1.5f);
    // One page of 300 x 400 points with a black bar of 100 x 50 points at its
    // centre: at 96 dpi and 100 % the page is 400 x 533 pixels and the bar
    // 133 x 67; at 144 dpi 600 x 800 and 200 x 100.
    ASSERT_TRUE(Load(BarPagesPdf(1)));
    ASSERT_TRUE(WaitUntilRendered());
    ZoomAroundSelection(gWindow, ZoomActualSize, false);
    ASSERT_TRUE(WaitUntilRendered());
    DisplayModel* dm = gWindow->dm;
    RectI page = dm->PageInfoFor(1)->pageOnScreen;
    EXPECT_EQ(page.dx, 600);
    EXPECT_EQ(page.dy, 800);

    // Drawn at that size, not stretched: the bar's edges are where 144 dpi puts them.
    PixelBuffer pixels = PixelBuffer::OfClientArea(gWindow->hwndCanvas);
    PointI bar = dm->PageToScreen(1, PointD(150, 275));
    ASSERT_TRUE(IsDark(pixels.At(bar.x, bar.y)));
    EXPECT_NEAR(RunAcross(pixels, bar.x, bar.y, IsDark), 200, 1);
    EXPECT_NEAR(RunDown(pixels, bar.x, bar.y, IsDark), 100, 1);
    SaveShot(L"viewer_144dpi_actual_size");
}

TEST_F(ViewerTest, ViewerImagesFollowTheUiScale) {
    // The toolbar's 16-pixel images are scaled by floor(1.5 + 0.5) = 2.
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(gWindow->hwndToolbar, TB_GETIMAGELIST, 0, 0));
    ASSERT_TRUE(images);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(images, &cx, &cy));
    EXPECT_EQ(cx, 32);
    EXPECT_EQ(cy, 32);
    EXPECT_EQ(ImageList_GetImageCount(images), 10);

    // The other image, the cue on pages shown from an earlier load's
    // bitmaps, is a 16-pixel bitmap drawn floor(16 x 1.5) = 24 pixels wide
    // at 144 dpi, 12 pixels in from the page's top-right corner: its blue
    // mark grows by 1.5 with it.
    ASSERT_TRUE(Load(BarPagesPdf(1)));
    ASSERT_TRUE(WaitUntilRendered());
    DisplayModel* dm = gWindow->dm;
    TheRenderCache()->HandOver(dm, dm);
    RectI area = gWindow->canvasRc;
    PixelBuffer painted(area.dx, area.dy);
    gWindow->DrawDocument(painted.Dc(), area);
    SizeI viewport = dm->ViewportSize();
    RectI page = dm->PageInfoFor(1)->pageOnScreen.Intersect(RectI(0, 0, viewport.dx, viewport.dy));
    RectI drawn = BlueMark(painted, RectI(page.x + page.dx - 48, page.y, 48, 48));

    HBITMAP cue = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_VIEWER_STALE_CUE));
    ASSERT_TRUE(cue);
    PixelBuffer given(16, 16);
    HDC cueDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(cueDc, cue);
    BitBlt(given.Dc(), 0, 0, 16, 16, cueDc, 0, 0, SRCCOPY);
    SelectObject(cueDc, old);
    DeleteDC(cueDc);
    DeleteObject(cue);
    RectI mark = BlueMark(given, RectI(0, 0, 16, 16));
    ASSERT_GT(mark.dx, 4) << "the cue bitmap has no blue mark";

    ASSERT_GT(drawn.dx, 0) << "no cue drawn";
    const int left = page.x + page.dx - 36, top = page.y + 12;
    EXPECT_NEAR(drawn.x, left + mark.x * 1.5, 1.5);
    EXPECT_NEAR(drawn.y, top + mark.y * 1.5, 1.5);
    EXPECT_NEAR(drawn.dx, mark.dx * 1.5, 2);
    EXPECT_NEAR(drawn.dy, mark.dy * 1.5, 2);
}

TEST_F(FrameTest, MainToolbarKeepsItsThirtyTwoPixelImagesAsGiven) {
    HWND toolbar = frame_->MainToolBar();
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(toolbar, TB_GETIMAGELIST, 0, 0));
    ASSERT_TRUE(images);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(images, &cx, &cy));
    EXPECT_EQ(cx, 32);
    EXPECT_EQ(cy, 32);

    // Each image's pixels are the bitmap's own, where the bitmap is not transparent.
    HBITMAP strip = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_TRUE(strip);
    BITMAP info = {};
    GetObjectW(strip, sizeof(info), &info);
    EXPECT_EQ(info.bmHeight, 32);
    ASSERT_EQ(ImageList_GetImageCount(images), info.bmWidth / 32);
    HDC stripDc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldStrip = SelectObject(stripDc, strip);
    const COLORREF transparent = GetPixel(stripDc, 0, 0);
    const COLORREF backdrop = RGB(255, 0, 255);
    int compared = 0, differing = 0;
    for (int i = 0; i < ImageList_GetImageCount(images); i++) {
        PixelBuffer drawn(32, 32);
        drawn.Fill(backdrop);
        ImageList_Draw(images, i, drawn.Dc(), 0, 0, ILD_NORMAL);
        for (int y = 0; y < 32; y++) {
            for (int x = 0; x < 32; x++) {
                COLORREF given = GetPixel(stripDc, i * 32 + x, y);
                if (given == transparent)
                    continue;
                compared++;
                differing += drawn.At(x, y) != given;
            }
        }
    }
    SelectObject(stripDc, oldStrip);
    DeleteDC(stripDc);
    DeleteObject(strip);
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(differing, 0) << "of " << compared << " pixels";
}

}  // namespace
