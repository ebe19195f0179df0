// The box of the table of contents (a static control, subclassed): it lays
// out its title, close button and tree, draws the button, and passes the
// tree's notifications, the button's click and the fill timer to the viewer.
// It deletes itself with its window.
#pragma once
#include <windows.h>

#include "winkit/Window.h"

class WindowInfo;

class TocBoxWindow : public winkit::WindowImpl {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    const wchar_t* ClassName() const override;
    void OnFinalMessage(HWND) override { delete this; }

private:
    bool OnDrawItem(WPARAM id, LPARAM lParam, LRESULT& result);
    bool OnNotify(WindowInfo* win, LPARAM lParam, LRESULT& result);
    bool OnCommand(WindowInfo* win, WPARAM wParam);
    bool OnTimer(WindowInfo* win, WPARAM id);
};
