// The window an Office document's server shows its view in, inside the host
// window. It passes the document's keys on to the server's window and the
// system-menu key to the host. Made on the heap; the object deletes itself
// after the window's last message.
#pragma once
#include <windows.h>

#include "winkit/Window.h"

class COfficeDocObject;

class OfficeDocWindow : public winkit::WindowImpl {
public:
    explicit OfficeDocWindow(COfficeDocObject* owner) : m_owner(owner) {}
    // The document object lets go of the window (set aside for good, or gone).
    void Detach() { m_owner = nullptr; }

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    const wchar_t* ClassName() const override { return L"TavrelOfficeDocWnd"; }
    void AdjustClass(WNDCLASSEXW& wc) const override { wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW; wc.hbrBackground = nullptr; }
    void OnFinalMessage(HWND) override;

private:
    bool OnKey(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    bool OnSysCommand(WPARAM wParam, LPARAM lParam);

    COfficeDocObject* m_owner;
};
