// The background view: a plain child window with the window colour and the
// arrow cursor, shown while no document is open and parent of a hosted Office
// document, which follows every change of its size.
#pragma once
#include "TvOfficeFrame/BoundedCall.h"
#include "TvOfficeFrame/OfficeFrame.h"
#include "winkit/Window.h"

class CBackView : public winkit::WindowImpl {
public:
    // Posted to the parent when the hosted document's server stopped
    // answering while it was resized.
    static constexpr UINT kOfficeServerHung = WM_APP + 40;

    void SetOfficeFrame(COfficeFrame* host) { m_officeFrame = host; }

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT& result) override {
        if (msg == WM_SIZE && m_officeFrame) {
            if (m_officeFrame->Resize() == office::kServerTimeout)
                PostMessageW(GetParent(hwnd), kOfficeServerHung, 0, 0);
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
