// The splitter between the table of contents and the canvas (class
// "Spliter"): dragging it changes the box's width within limits. Made on the
// heap; the object deletes itself after the window's last message.
#pragma once
#include <windows.h>

#include "winkit/Window.h"

class WindowInfo;

class TocSplitterWindow : public winkit::WindowImpl {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    const wchar_t* ClassName() const override;
    void AdjustClass(WNDCLASSEXW& wc) const override;
    void OnFinalMessage(HWND) override { delete this; }

private:
    // The viewer while this splitter is its own.
    WindowInfo* Owner() const;
    bool OnMouseMove(WindowInfo* win, int x, int y);
};
