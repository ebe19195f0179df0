// A top-level test window that hosts one view filling its client area, and a
// copy of a window's client pixels for checks.
#pragma once
#include <windows.h>

#include <vector>

#include "winkit/Window.h"

namespace viewtest {

class HostWindow : public winkit::WindowImpl {
public:
    // Shows the host with a client area of the given size; the first child
    // created inside it is kept filling that area.
    explicit HostWindow(int clientWidth = 400, int clientHeight = 300);
    ~HostWindow() override;

    // Changes the client size; the hosted view follows.
    void ResizeClient(int clientWidth, int clientHeight);

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

protected:
    const wchar_t* ClassName() const override { return L"TavrelViewsTestHost"; }

private:
    void FitChild();
};

// The client pixels of a window as it paints them (WM_PRINTCLIENT).
class ClientPixels {
public:
    explicit ClientPixels(HWND hwnd);
    int Width() const { return width_; }
    int Height() const { return height_; }
    COLORREF At(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<COLORREF> pixels_;
};

// Colours that differ by at most `tolerance` in each channel.
bool SameColour(COLORREF a, COLORREF b, int tolerance = 0);

}  // namespace viewtest
