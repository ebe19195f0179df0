// The reader on a screen of 144 dots per inch (run-at-dpi.sh gives this
// executable a prefix of its own at that dpi). A system-dpi-aware reader draws
// at the screen's resolution itself: the viewer scales pages and its own
// images by the dpi, while the main frame's toolbar keeps its 32 x 32 images.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

#include "PixelBuffer.h"
#include "ViewerHost.h"
#include "app/FrameFixture.h"
#include "app/ResourceIds.h"
#include "TvPdfViewer/model/ZoomAndRotation.h"

namespace {

constexpr int TEST_DPI = 144;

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
        ASSERT_EQ(ScreenDpi(), TEST_DPI) << "the Wine prefix is not at 144 dpi: run through run-at-dpi.sh 144";
    }
};
const auto* const SCREEN_ENVIRONMENT = testing::AddGlobalTestEnvironment(new ScreenAt144Dpi);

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
    EXPECT_EQ(gWindow->dpi, TEST_DPI);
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
