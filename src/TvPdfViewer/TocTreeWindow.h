// The tree of the table of contents, subclassed: "*" and "/" expand and
// collapse, a press may follow an entry, and the wheel goes to the canvas
// unless the cursor is over the tree. It deletes itself with its window.
#pragma once
#include <windows.h>

#include "winkit/Window.h"

class TocTreeWindow : public winkit::WindowImpl {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    const wchar_t* ClassName() const override;
    void OnFinalMessage(HWND) override { delete this; }

private:
    bool OnKeyDown(WPARAM key);
    bool OnMouseWheel(HWND canvas, WPARAM wParam, LPARAM lParam, LRESULT& result);
};
