// A control that exists already (made by a dialog or by CreateWindowEx with a
// system class), its messages routed through an object made on the heap
// that goes with the control, after its last message.
#pragma once
#include <windows.h>

#include <new>

#include "winkit/Window.h"

namespace winkit {

class SubclassedControl : public WindowImpl {
protected:
    // Subclassed controls register no class of their own.
    const wchar_t* ClassName() const override { return L""; }
    void OnFinalMessage(HWND) override { delete this; }
};

// Subclasses `hwnd` with a new T; false (nothing left behind) when it cannot.
template <typename T>
bool SubclassWithNew(HWND hwnd) {
    T* control = new (std::nothrow) T();
    if (control && control->SubclassWindow(hwnd))
        return true;
    delete control;
    return false;
}

}  // namespace winkit
