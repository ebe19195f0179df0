// The menu shown as a band of flat text buttons: a click (or Alt with the
// mnemonic, or F10) drops the pop-up down under its button; moving over
// another button, or Left/Right, switches to the neighbouring pop-up. Menu
// messages (WM_INITMENUPOPUP, WM_COMMAND) go to the owner window.
#pragma once
#include "winkit/MessageLoop.h"
#include "winkit/Window.h"

namespace winkit {

class CommandBarCtrl : public WindowImpl, public MessageFilter {
public:
    ~CommandBarCtrl() override;

    HWND Create(HWND parent, HWND owner);
    // Shows the top-level items of `menu` as buttons; the bar keeps the menu
    // (and destroys it with itself) so that callers may edit its pop-ups in place.
    bool AttachMenu(HMENU menu);
    HMENU GetMenu() const { return menu_; }

    // Drops the pop-up of button `index` down and returns when it closes.
    void OpenMenu(int index, bool byKeyboard);

    bool PreTranslateMessage(MSG* msg) override;
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

protected:
    const wchar_t* ClassName() const override { return L"TavrelCommandBar"; }

private:
    static LRESULT CALLBACK MenuFilterProc(int code, WPARAM wParam, LPARAM lParam);
    bool OnMenuInput(const MSG& msg);
    int ButtonCount() const;

    HWND owner_ = nullptr;
    HMENU menu_ = nullptr;
    int openIndex_ = -1;  // button whose pop-up is shown
    int nextIndex_ = -1;  // pop-up to show once the current one has closed
    bool loopRegistered_ = false;
};

}  // namespace winkit
