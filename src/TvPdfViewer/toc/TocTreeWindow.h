// The tree of the table of contents, subclassed: "*" and "/" expand and
// collapse, a press may follow an entry, and the wheel goes to the canvas
// unless the cursor is over the tree. It deletes itself with its window.
#pragma once
#include <windows.h>

#include "winkit/SubclassedControl.h"

class TocTreeWindow : public winkit::SubclassedControl {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool OnKeyDown(WPARAM key);
    bool OnMouseWheel(HWND canvas, WPARAM wParam, LPARAM lParam, LRESULT& result);
};
