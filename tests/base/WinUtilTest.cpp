/*
 * Exercises window, clipboard and GDI helpers against real windows and bitmaps instead of mocks.
 * TestWindow supplies the window handles, and PixelCanvas a bitmap whose pixels can be read back
 * after GDI has drawn on it. Both release their handles in the destructor, so an ASSERT that
 * leaves a test early does not leak them. Expected positions that depend on the machine are
 * computed from its screen and work area. The cursor and clipboard tests change state that the
 * whole desktop shares, so other programs running there can disturb them.
 */
#include <gtest/gtest.h>

#include "base/StrUtil.h"
#include "winkit/WinUtil.h"
#include "ViewerTestUtil.h"
#include "support/TestSupport.h"

namespace {

// A plain window that the test destroys when done. Hidden: these helpers need
// no visible window, and under Wine hiding a shown one costs seconds.
class TestWindow {
public:
    // The position in r is in screen coordinates for a popup, but relative to the parent's client
    // area when style has WS_CHILD.
    TestWindow(DWORD style, RectI r, HWND parent = nullptr, const WCHAR* text = L"") {
        hwnd = CreateWindowExW(0, L"STATIC", text, style, r.x, r.y, r.dx, r.dy, parent, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }
    // Destroying a window also destroys its children and the windows it owns. Declare those after
    // their parent, so that they are destroyed first and their handles are still valid here.
    ~TestWindow() { DestroyWindow(hwnd); }
    HWND hwnd;
};

// A 32-bit top-down DIB selected into a memory DC, with direct pixel access.
class PixelCanvas {
public:
    PixelCanvas(int width, int height, COLORREF fill) : width(width) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // A negative height puts the top row first in memory, which At relies on when it computes
        // y * width + x.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel the rows need no padding, so the width is also the distance between
        // rows.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The pixel memory belongs to the bitmap and is valid only until the bitmap is deleted.
        pixels = static_cast<DWORD*>(bits);
        hdc = CreateCompatibleDC(nullptr);
        old = SelectObject(hdc, bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        RECT all = {0, 0, width, height};
        FillRect(hdc, &all, brush);
        DeleteObject(brush);
    }
    ~PixelCanvas() {
        // A bitmap cannot be deleted properly while it is selected into a DC, so the old one goes
        // back first.
        SelectObject(hdc, old);
        DeleteDC(hdc);
        DeleteObject(bitmap);
    }
    // 0x00RRGGBB
    DWORD At(int x, int y) {
        // GDI may batch drawing calls, so they must be completed before the memory is read
        // directly.
        GdiFlush();
        return pixels[y * width + x] & 0xFFFFFF;
    }

    int width;
    HBITMAP bitmap;
    DWORD* pixels;
    HDC hdc;
    HGDIOBJ old;
};

// These are in the bitmap's order, 0x00RRGGBB, while a COLORREF is 0x00BBGGRR: RGB(255, 0, 0) is
// 0x0000FF but reads back as RED, 0xFF0000.
constexpr DWORD WHITE = 0xFFFFFF, BLACK = 0x000000, RED = 0xFF0000;

TEST(WinUtil, WindowAndClientRectangles) {
    TestWindow popup(WS_POPUP, RectI(10, 20, 200, 100));
    ASSERT_NE(nullptr, popup.hwnd);
    EXPECT_EQ(RectI(10, 20, 200, 100), WindowRect(popup.hwnd));
    EXPECT_EQ(RectI(0, 0, 200, 100), ClientRect(popup.hwnd));

    TestWindow child(WS_CHILD, RectI(30, 40, 50, 20), popup.hwnd);
    // The popup has no border, so its client area starts at (10, 20) and the child lands at (10 +
    // 30, 20 + 40).
    EXPECT_EQ(RectI(40, 60, 50, 20), WindowRect(child.hwnd));
    EXPECT_EQ(RectI(30, 40, 50, 20), MapRectToWindow(ClientRect(child.hwnd), child.hwnd, popup.hwnd));
    EXPECT_EQ(RectI(40, 60, 50, 20), MapRectToWindow(ClientRect(child.hwnd), child.hwnd, nullptr));

    // The handle of a destroyed window must give empty rectangles, not leftover values.
    HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(RectI(), WindowRect(gone));
    EXPECT_EQ(RectI(), ClientRect(gone));
}

TEST(WinUtil, WindowTextAndStyleBits) {
    TestWindow popup(WS_POPUP, RectI(0, 0, 100, 50), nullptr, L"\x6587\x6863 title");
    AutoFree<WCHAR> text(WindowText(popup.hwnd));
    EXPECT_STREQ(L"\x6587\x6863 title", text.get());

    SetWindowStyleBits(popup.hwnd, WS_BORDER, true);
    EXPECT_TRUE(GetWindowLongPtrW(popup.hwnd, GWL_STYLE) & WS_BORDER);
    SetWindowStyleBits(popup.hwnd, WS_BORDER, false);
    EXPECT_FALSE(GetWindowLongPtrW(popup.hwnd, GWL_STYLE) & WS_BORDER);
    EXPECT_TRUE(GetWindowLongPtrW(popup.hwnd, GWL_STYLE) & WS_POPUP) << "other bits stay";
    SetWindowStyleBits(popup.hwnd, WS_EX_TOOLWINDOW, true, GWL_EXSTYLE);
    EXPECT_TRUE(GetWindowLongPtrW(popup.hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);

    SizeI small = TextSizeInWindow(popup.hwnd, L"ab");
    SizeI large = TextSizeInWindow(popup.hwnd, L"abababab");
    EXPECT_GT(small.dx, 0);
    EXPECT_GT(small.dy, 0);
    EXPECT_GT(large.dx, small.dx);
    EXPECT_EQ(small.dy, large.dy);
}

RECT WorkArea() {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

TEST(WinUtil, ShiftRectToWorkAreaMovesWithoutResizing) {
    RECT w = WorkArea();
    int width = w.right - w.left, height = w.bottom - w.top;
    // In the last case the axes end differently. x starts 10 before the left edge and moves to
    // that edge; y starts 5 below the top, so the rectangle runs 45 past the bottom and moves up
    // to w.top - 40.
    struct Case {
        RectI in, expected;
    } cases[] = {
        {RectI(w.left + 10, w.top + 10, 100, 50), RectI(w.left + 10, w.top + 10, 100, 50)},
        {RectI(w.left - 30, w.top - 5, 100, 50), RectI(w.left, w.top, 100, 50)},
        {RectI(w.right - 60, w.bottom - 20, 100, 50), RectI(w.right - 100, w.bottom - 50, 100, 50)},
        // Larger than the work area: aligned with its start, still as large.
        {RectI(w.left - 10, w.top + 5, width + 40, height + 40), RectI(w.left, w.bottom - height - 40, width + 40, height + 40)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ShiftRectToWorkArea(c.in)) << c.in.x << "," << c.in.y;
}

TEST(WinUtil, CenterDialogOverItsParent) {
    TestWindow owner(WS_POPUP, RectI(100, 100, 400, 300));
    // A WS_POPUP window is owned by the window passed as parent, not placed inside it, so its
    // position stays in screen coordinates: 100 + 149 = 249 and 100 + 124 = 224.
    TestWindow dialog(WS_POPUP, RectI(0, 0, 101, 51), owner.hwnd);
    CenterDialog(dialog.hwnd);
    // Integer halves of the differences: (400 - 101) / 2 = 149, (300 - 51) / 2 = 124.
    EXPECT_EQ(RectI(249, 224, 101, 51), WindowRect(dialog.hwnd));

    TestWindow lone(WS_POPUP, RectI(0, 0, 100, 60));
    CenterDialog(lone.hwnd);
    RectI screen = WindowRect(GetDesktopWindow());
    // Without an owner the dialog is centred on the whole screen, then shifted if that reaches
    // outside the work area.
    RectI expected = ShiftRectToWorkArea(RectI((screen.dx - 100) / 2, (screen.dy - 60) / 2, 100, 60));
    EXPECT_EQ(expected, WindowRect(lone.hwnd));
}

TEST(WinUtil, FullscreenRectAndCursor) {
    TestWindow popup(WS_POPUP, RectI(50, 50, 100, 80));
    EXPECT_EQ(RectI(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)), FullscreenRect(popup.hwnd));

    // The display server may still report earlier moves: wait until the
    // pointer is where it was put.
    auto pointerAt = [](int x, int y) {
        POINT now;
        return GetCursorPos(&now) && now.x == x && now.y == y;
    };
    ASSERT_TRUE(SetCursorPos(149, 129));  // the last pixel inside
    ASSERT_TRUE(testsupport::PumpUntil([&] { return pointerAt(149, 129); }));
    EXPECT_TRUE(IsCursorOverWindow(popup.hwnd));
    ASSERT_TRUE(SetCursorPos(300, 300));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return pointerAt(300, 300); }));
    EXPECT_FALSE(IsCursorOverWindow(popup.hwnd));
}

TEST(WinUtil, CopyTextToClipboard) {
    TestWindow owner(WS_POPUP, RectI(0, 0, 10, 10));
    const WCHAR* text = L"\x9009\x4e2d\x7684\x6587\x5b57\r\nline 2";
    ASSERT_TRUE(OpenClipboard(owner.hwnd));
    // This also makes the owner window the clipboard's owner, without which data cannot be placed
    // on it.
    EmptyClipboard();
    EXPECT_TRUE(CopyTextToClipboard(text));
    CloseClipboard();

    ASSERT_TRUE(OpenClipboard(owner.hwnd));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(nullptr, data);
    EXPECT_STREQ(text, static_cast<const WCHAR*>(GlobalLock(data)));
    // The size is in bytes and includes the terminator: 13 characters and the null make 14 * 2 =
    // 28.
    EXPECT_EQ((wcslen(text) + 1) * sizeof(WCHAR), GlobalSize(data));
    // The handle still belongs to the clipboard, so it is unlocked but not freed.
    GlobalUnlock(data);
    CloseClipboard();

    // With the clipboard closed nothing can be put there: that is a failure.
    EXPECT_FALSE(CopyTextToClipboard(L"not copied"));
    EXPECT_FALSE(CopyTextToClipboard(nullptr));
}

TEST(WinUtil, OutlineRectDrawsInsideTheRightAndBottomEdges) {
    PixelCanvas canvas(10, 10, RGB(255, 255, 255));
    HGDIOBJ oldPen = SelectObject(canvas.hdc, GetStockObject(BLACK_PEN));
    // The last column is 1 + 5 - 1 = 5 and the last row 2 + 4 - 1 = 5.
    OutlineRect(canvas.hdc, RectI(1, 2, 5, 4));
    SelectObject(canvas.hdc, oldPen);
    // Corners (1, 2), (5, 2), (5, 5), (1, 5).
    EXPECT_EQ(BLACK, canvas.At(1, 2));
    EXPECT_EQ(BLACK, canvas.At(5, 2));
    EXPECT_EQ(BLACK, canvas.At(5, 5));
    EXPECT_EQ(BLACK, canvas.At(1, 5));
    EXPECT_EQ(BLACK, canvas.At(3, 5));
    EXPECT_EQ(WHITE, canvas.At(3, 3)) << "inside";
    EXPECT_EQ(WHITE, canvas.At(6, 2)) << "right of the outline";
    EXPECT_EQ(WHITE, canvas.At(3, 6)) << "below the outline";
}

TEST(WinUtil, OffscreenBufferDrawsInWindowCoordinatesAndFlushesToTheRectangle) {
    TestWindow popup(WS_POPUP, RectI(0, 0, 60, 40));
    PixelCanvas target(60, 40, RGB(255, 255, 255));
    {
        OffscreenBuffer buffer(popup.hwnd, RectI(10, 5, 20, 10));
        ASSERT_TRUE(buffer.HasBuffer());
        HDC hdc = buffer.GetDC();
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT all = {10, 5, 30, 15};
        FillRect(hdc, &all, white);
        // FillRect leaves out the right and bottom edges, so red covers columns 12 and 13 and rows
        // 6 and 7.
        RECT part = {12, 6, 14, 8};  // window coordinates
        FillRect(hdc, &part, red);
        DeleteObject(white);
        DeleteObject(red);
        buffer.Flush(target.hdc);
    }
    EXPECT_EQ(RED, target.At(12, 6));
    EXPECT_EQ(RED, target.At(13, 7));
    EXPECT_EQ(WHITE, target.At(14, 7));
    EXPECT_EQ(WHITE, target.At(11, 6));
    // Red would appear here if the flush ignored the offset: (12 - 10, 6 - 5) = (2, 1).
    EXPECT_EQ(WHITE, target.At(2, 1)) << "the buffer's origin is not the window's";

    OffscreenBuffer none(popup.hwnd, RectI(10, 5, 0, 10));
    EXPECT_FALSE(none.HasBuffer());
    EXPECT_NE(nullptr, none.GetDC()) << "drawing goes straight to the window";
}

TEST(WinUtil, CreateDialogFont) {
    HDC hdc = GetDC(nullptr);
    HFONT font = CreateDialogFont(hdc);
    ASSERT_NE(nullptr, font);
    LOGFONTW lf;
    ASSERT_EQ(static_cast<int>(sizeof(lf)), GetObjectW(font, sizeof(lf), &lf));
    // The height is 14 pixels at 96 dpi and scales with the DC, giving 21 at 144. The negative
    // sign asks for character height instead of cell height.
    EXPECT_EQ(-MulDiv(14, GetDeviceCaps(hdc, LOGPIXELSY), 96), lf.lfHeight);
    EXPECT_STREQ(L"MS Shell Dlg", lf.lfFaceName);
    EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);
    DeleteObject(font);
    ReleaseDC(nullptr, hdc);
}

}  // namespace
