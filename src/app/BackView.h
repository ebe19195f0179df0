// The background view: a plain child window with the window colour and the
// arrow cursor, shown while no document is open.
#pragma once
#include "winkit/Window.h"

class CBackView : public winkit::WindowImpl {
public:
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) override { return false; }

protected:
    const wchar_t* ClassName() const override { return L"TavrelBackView"; }
};
