/*
 * Gives view tests a visible top-level window with an exact client size, and a way to read the
 * colours a window draws. The host stretches its first child over the client area when it is
 * resized or told about a child, and whenever ResizeClient is called. ClientPixels has the window
 * draw into a memory bitmap once, in its constructor, so later lookups show that moment and not
 * the window's present state.
 */
#include "ViewHost.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TestSupport.h"

namespace viewtest {

namespace {
// Grows the wanted client area by the frame and caption of this style, without a menu; 40, 40 is
// where the client area's corner goes.
RECT WindowRectForClient(int clientWidth, int clientHeight, DWORD style) {
    RECT rect = {40, 40, 40 + clientWidth, 40 + clientHeight};
    AdjustWindowRectEx(&rect, style, FALSE, 0);
    return rect;
}
constexpr DWORD HOST_STYLE = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE;
}  // namespace

HostWindow::HostWindow(int clientWidth, int clientHeight) {
    Create(nullptr, WindowRectForClient(clientWidth, clientHeight, HOST_STYLE), L"Tavrel views test",
           HOST_STYLE, 0);
    SetForegroundWindow(Hwnd());
    EXPECT_TRUE(testsupport::PumpPostedMessages());
}

HostWindow::~HostWindow() {
    DestroyWindow();
    testsupport::PumpPostedMessages();
}

void HostWindow::ResizeClient(int clientWidth, int clientHeight) {
    RECT rect = WindowRectForClient(clientWidth, clientHeight, HOST_STYLE);
    SetWindowPos(Hwnd(), nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    FitChild();
}

void HostWindow::FitChild() {
    HWND child = GetWindow(Hwnd(), GW_CHILD);
    RECT client;
    GetClientRect(Hwnd(), &client);
    if (child)
        SetWindowPos(child, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER);
}

bool HostWindow::ProcessWindowMessage(HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
    if (msg == WM_SIZE || msg == WM_PARENTNOTIFY) {
        FitChild();
        result = 0;
        return true;
    }
    return false;
}

ClientPixels::ClientPixels(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    width_ = client.right;
    height_ = client.bottom;
    // Without an area there is nothing to draw: the pixels stay empty and At gives CLR_INVALID for
    // any position.
    if (width_ <= 0 || height_ <= 0)
        return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width_;
    // A negative height puts the top row first, so At can find a pixel at y * width + x.
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // GDI may still hold drawing calls back; they have to be finished before the bitmap's memory
    // is read directly.
    GdiFlush();
    const auto* pixels = static_cast<const BYTE*>(bits);
    pixels_.resize(static_cast<size_t>(width_) * height_);
    // A pixel takes four bytes in the order blue, green, red, unused, so red is at offset 2.
    for (size_t i = 0; i < pixels_.size(); ++i)
        pixels_[i] = RGB(pixels[i * 4 + 2], pixels[i * 4 + 1], pixels[i * 4]);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

COLORREF ClientPixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_INVALID;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

bool SameColour(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

}  // namespace viewtest
