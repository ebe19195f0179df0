// The loading panel painted into a bitmap, checked at the pixels its geometry fixes.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/MaskPanel.h"

namespace {

// Paints the panel once into a memory bitmap of the given size, then lets the test read single
// pixels. It owns the device context and the bitmap.
class PanelBitmap {
public:
    PanelBitmap(const CMaskPanel& panel, int width, int height) : width_(width) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        // A DIB section gives direct access to its pixels through bits_, so At needs no GDI call.
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                   nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        panel.PaintTo(dc_, width, height);
        // GDI may batch its drawing; without the flush bits_ could be read before the painting is
        // complete.
        GdiFlush();
    }
    ~PanelBitmap() {
        // The bitmap must be out of the device context before it can be deleted.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    COLORREF At(int x, int y) const {
        // 32-bit rows have no padding, so a row is exactly width_ values. Each holds red in the
        // high byte and blue in the lowest, the reverse of a COLORREF.
        DWORD p = bits_[y * width_ + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

private:
    int width_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    DWORD* bits_ = nullptr;
};

const COLORREF BACKGROUND_COLOUR = RGB(97, 139, 196);
const COLORREF FRAME1 = RGB(227, 239, 255);
const COLORREF FRAME2 = RGB(173, 209, 255);
const COLORREF FRAME7 = RGB(101, 147, 207);
const COLORREF WHITE_COLOUR = RGB(255, 255, 255);
const COLORREF BAR_COLOUR = RGB(101, 147, 207);

struct Probe {
    int x, y;
    COLORREF colour;
};

TEST(MaskPanel, WideWindowPutsTheBoxLeftOfCentre) {
    CMaskPanel panel;
    // 800 x 600: box 400 wide, left (800-400)/2 - 30 = 170, right 570, top (600-150)/2 = 225.
    PanelBitmap bitmap(panel, 800, 600);
    const Probe probes[] = {
        {0, 0, BACKGROUND_COLOUR},   {170, 225, BACKGROUND_COLOUR}, {171, 226, FRAME1},
        {172, 227, FRAME2},   {177, 232, FRAME7},     {178, 233, WHITE_COLOUR},
        {300, 287, BAR_COLOUR},      {200, 285, BAR_COLOUR},        {539, 288, BAR_COLOUR},
        {300, 373, FRAME1},   {300, 374, BACKGROUND_COLOUR}, {568, 300, FRAME1},
        {569, 300, BACKGROUND_COLOUR}, {799, 599, BACKGROUND_COLOUR},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(bitmap.At(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;

    // The headline is written in black from (202, 255); the detail lines in grey below the bar.
    int black = 0, grey = 0;
    for (int y = 255; y < 280; ++y)
        for (int x = 202; x < 560; ++x)
            black += bitmap.At(x, y) == RGB(0, 0, 0);
    for (int y = 305; y < 355; ++y)
        for (int x = 210; x < 560; ++x)
            grey += bitmap.At(x, y) == RGB(102, 102, 102);
    EXPECT_GT(black, 100);
    EXPECT_GT(grey, 100);
}

TEST(MaskPanel, NarrowLowWindowPinsTheBoxToTheCorner) {
    CMaskPanel panel;
    panel.SetLines(L"张三", L"zs@example.com");
    // 300 x 120: the box is wider than the window (left 0) and the window is
    // not higher than 150 (top 0).
    PanelBitmap bitmap(panel, 300, 120);
    const Probe probes[] = {
        {0, 0, BACKGROUND_COLOUR}, {1, 1, FRAME1}, {2, 2, FRAME2}, {7, 7, FRAME7},
        {250, 62, BAR_COLOUR},     {29, 62, WHITE_COLOUR}, {299, 119, WHITE_COLOUR},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(bitmap.At(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
}

// A long read fills the bar from its left end: 800 x 600 as above, bar from
// x 200 to 540 at y 285..288; at 250 of 1000, 200 + 340 / 4 = 285 is filled.
TEST(MaskPanel, ProgressFillsTheBarFromTheLeft) {
    CMaskPanel panel;
    struct Case {
        int permille;
        Probe probes[3];
    } cases[] = {
        {-1, {{200, 286, BAR_COLOUR}, {400, 286, BAR_COLOUR}, {539, 286, BAR_COLOUR}}},
        {0, {{200, 286, FRAME2}, {400, 286, FRAME2}, {539, 286, FRAME2}}},
        {250, {{284, 286, BAR_COLOUR}, {285, 286, FRAME2}, {539, 286, FRAME2}}},
        {1000, {{200, 286, BAR_COLOUR}, {400, 286, BAR_COLOUR}, {539, 286, BAR_COLOUR}}},
        {5000, {{200, 286, BAR_COLOUR}, {539, 286, BAR_COLOUR}, {540, 286, WHITE_COLOUR}}},
    };
    for (const Case& c : cases) {
        panel.SetProgress(c.permille);
        PanelBitmap bitmap(panel, 800, 600);
        for (const Probe& p : c.probes)
            EXPECT_EQ(bitmap.At(p.x, p.y), p.colour) << c.permille << " at " << p.x << "," << p.y;
    }
}

}  // namespace
