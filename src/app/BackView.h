// The background view: a plain child window with the window colour and the
// arrow cursor, shown while no document is open and parent of a hosted Office
// document, which follows every change of its size.
#pragma once
#include "TvOfficeFrame/OfficeFrame.h"
#include "winkit/Window.h"

class CBackView : public winkit::WindowImpl {
public:
    void SetOfficeFrame(COfficeFrame* host) { m_officeFrame = host; }

    bool ProcessWindowMessage(HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) override {
        if (msg == WM_SIZE && m_officeFrame) {
            m_officeFrame->Resize();
            result = 0;
            return true;
        }
        return false;
    }

protected:
    const wchar_t* ClassName() const override { return L"TavrelBackView"; }

private:
    COfficeFrame* m_officeFrame = nullptr;
};
