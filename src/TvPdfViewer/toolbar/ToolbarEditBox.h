// An edit box of the viewer's toolbar (the page box or the find box),
// subclassed. Without a document it is inert: grey, an arrow cursor, no
// caret. With one it passes the edit-box filter, Tab and the viewer's keys
// on, and leaves Return and Escape to its kind. It deletes itself with its
// window.
#pragma once
#include <windows.h>

#include "winkit/SubclassedControl.h"

class WindowInfo;

class ToolbarEditBox : public winkit::SubclassedControl {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    virtual void OnReturn(WindowInfo* win) = 0;
    virtual void OnEscape(WindowInfo* win) = 0;
    // Any other message with a document; false leaves it to the control.
    virtual bool OnOtherMessage(WindowInfo*, UINT, WPARAM, LPARAM, LRESULT&) { return false; }

private:
    bool OnInertMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnSharedMessage(WindowInfo* win, UINT msg, WPARAM wParam, LRESULT& result);
    void KeepTextMargin();
};

// Subclasses the toolbar's page box and find box; false when it cannot.
bool SubclassPageBox(HWND box);
bool SubclassFindBox(HWND box);
