// The box of the table of contents (a static control, subclassed): it lays
// out its title, close button and tree, draws the button, and passes the
// tree's notifications, the button's click and the fill timer to the viewer.
// It deletes itself with its window.
#pragma once
#include <windows.h>

#include "winkit/SubclassedControl.h"

class WindowInfo;

class TocBoxWindow : public winkit::SubclassedControl {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool OnDrawItem(WPARAM id, LPARAM lParam, LRESULT& result);
    bool OnNotify(WindowInfo* win, LPARAM lParam, LRESULT& result);
    bool OnCommand(WindowInfo* win, WPARAM wParam);
    bool OnTimer(WindowInfo* win, WPARAM id);
};
