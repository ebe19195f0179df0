// A static text control turned into a link: link colours, an underlined font,
// the hand cursor, a tooltip with the address; a click opens the address.
#pragma once
#include <string>

#include "winkit/Window.h"

namespace winkit {

class HyperLink : public WindowImpl {
public:
    ~HyperLink() override;
    // Takes over the static control `hwnd` (its text becomes the address when empty).
    bool Attach(HWND hwnd, const std::wstring& address);
    const std::wstring& Address() const { return address_; }
    // Opens the address with the shell, as a click does.
    void Navigate();

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

protected:
    const wchar_t* ClassName() const override { return L"TavrelHyperLink"; }

private:
    void Paint(HDC dc);

    std::wstring address_;
    HFONT underlined_ = nullptr;
    HWND tooltip_ = nullptr;
    bool visited_ = false;
};

}  // namespace winkit
