// The viewer's canvas window: it shows the pages, carries the scroll bars and
// takes the mouse; its handlers hand each message to the viewer's input,
// scrolling and painting code. Work queued by other threads runs on its
// messages. The frame's object holds it.
#pragma once
#include <windows.h>

#include "winkit/Window.h"

class WindowInfo;

class ViewerCanvasWindow : public winkit::WindowImpl {
public:
    // None once the viewer is gone: later messages get the default handling.
    void SetOwner(WindowInfo* win) { windowInfo = win; }

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    const wchar_t* ClassName() const override;
    void AdjustClass(WNDCLASSEXW& wc) const override;

private:
    void OnSize();
    void OnPaint();
    bool OnTimer(UINT_PTR id);
    void OnMouseMessage(UINT msg, WPARAM keys, int x, int y);
    bool OnSetCursor(UINT hitTest);
    void OnScroll(int bar, WPARAM wParam);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);

    WindowInfo* windowInfo = nullptr;
};
