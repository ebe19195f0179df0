// The viewer's frame window: it holds the toolbar, the table of contents and
// the canvas, lays them out and turns keys and commands into viewer actions.
// Made on the heap; the object deletes itself after the window's last message,
// and holds the canvas's.
#pragma once
#include <windows.h>

#include "TvPdfViewer/canvas/ViewerCanvasWindow.h"
#include "winkit/Window.h"

class WindowInfo;

class ViewerFrameWindow : public winkit::WindowImpl {
public:
    // The viewer the messages of the frame and its canvas act on; none while
    // it is being made or once it is gone.
    void SetOwner(WindowInfo* win) {
        windowInfo = win;
        canvasWindow.SetOwner(win);
    }
    // Makes the canvas, the frame's first child; its handle or none.
    HWND CreateCanvas();
    // The frame object of a window, or none.
    static ViewerFrameWindow* Of(HWND hwnd) { return dynamic_cast<ViewerFrameWindow*>(FromHandle(hwnd)); }

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    const wchar_t* ClassName() const override;
    void AdjustClass(WNDCLASSEXW& wc) const override;
    void OnFinalMessage(HWND) override { delete this; }

private:
    void OnDestroy();
    bool OnSize(WPARAM sizeType);
    bool OnKeyDown(WPARAM key);
    bool OnChar(WPARAM ch);
    bool OnCommand(WPARAM wParam);
    bool OnMouseWheel(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnAppCommand(LPARAM lParam, LRESULT& result);

    WindowInfo* windowInfo = nullptr;
    // A child: it goes before the frame's last message.
    ViewerCanvasWindow canvasWindow;
};

// The frame and the canvas of a new viewer in `parent`, and its WindowInfo
// (whose hwndFrame and hwndCanvas they are); none when one cannot be made.
WindowInfo* CreateViewerWindows(HWND parent);
