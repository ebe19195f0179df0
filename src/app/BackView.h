// The background view: a plain child window with the window colour and the
// arrow cursor, shown while no document is open and parent of a hosted Office
// document, which follows every change of its size.
#pragma once
#include <functional>

#include "winkit/Window.h"

class CBackView : public winkit::WindowImpl {
public:
    // Run on every change of the view's size while a document is hosted
    // (the frame resizes the document, or holds the resize while the Office
    // server is being called).
    void SetSizeHandler(std::function<void()> handler) { m_sized = std::move(handler); }

    bool ProcessWindowMessage(HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) override {
        if (msg == WM_SIZE && m_sized) {
            std::function<void()> sized = m_sized;  // the handler may replace it
            sized();
            result = 0;
            return true;
        }
        return false;
    }

protected:
    const wchar_t* ClassName() const override { return L"TavrelBackView"; }

private:
    std::function<void()> m_sized;
};
