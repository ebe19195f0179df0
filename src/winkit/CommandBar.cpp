#include "winkit/CommandBar.h"

#include <commctrl.h>

#include "winkit/AppModule.h"

namespace winkit {

namespace {
// The command bar whose pop-up is open on this thread (menus are modal).
thread_local CommandBarCtrl* tTracking = nullptr;
thread_local HHOOK tMenuHook = nullptr;
constexpr int FIRST_BUTTON_ID = 0xE800;  // private ids of the bar's own buttons
}  // namespace

CommandBarCtrl::~CommandBarCtrl() {
    // The menu is not attached to a window here, so the system would not free it with one.
    if (menu_)
        DestroyMenu(menu_);
}

HWND CommandBarCtrl::Create(HWND parent, HWND owner) {
    owner_ = owner;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TBSTYLE_FLAT |
                  TBSTYLE_LIST | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN;
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, style, 0, 0, 100, 100, parent,
                               nullptr, Module().Instance(), nullptr);
    if (!bar)
        return nullptr;
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    SubclassWindow(bar);
    // The thread's loop must be registered with the module before this point; without it the bar
    // still opens by mouse, but it is not added as a filter for keys.
    if (MessageLoop* loop = Module().GetMessageLoop()) {
        loop->AddMessageFilter(this);
        loopRegistered_ = true;
    }
    return bar;
}

int CommandBarCtrl::ButtonCount() const {
    return static_cast<int>(SendMessageW(Hwnd(), TB_BUTTONCOUNT, 0, 0));
}

bool CommandBarCtrl::AttachMenu(HMENU menu) {
    HWND bar = Hwnd();
    if (!bar || !menu)
        return false;
    while (ButtonCount() > 0)
        SendMessageW(bar, TB_DELETEBUTTON, 0, 0);
    if (menu_ && menu_ != menu)
        DestroyMenu(menu_);
    menu_ = menu;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, i, text, ARRAYSIZE(text), MF_BYPOSITION);
        TBBUTTON button = {};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = FIRST_BUTTON_ID + i;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
        button.iString = reinterpret_cast<INT_PTR>(text);
        SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    SendMessageW(bar, TB_AUTOSIZE, 0, 0);
    return true;
}

void CommandBarCtrl::OpenMenu(int index, bool byKeyboard) {
    HWND bar = Hwnd();
    int count = ButtonCount();
    while (index >= 0 && index < count && menu_) {
        HMENU popup = GetSubMenu(menu_, index);
        if (!popup)
            break;
        nextIndex_ = -1;
        openIndex_ = index;
        int id = FIRST_BUTTON_ID + index;
        SendMessageW(bar, TB_PRESSBUTTON, id, TRUE);

        RECT rc;
        SendMessageW(bar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc));
        MapWindowPoints(bar, HWND_DESKTOP, reinterpret_cast<POINT*>(&rc), 2);
        TPMPARAMS params = {sizeof(params), rc};

        if (byKeyboard)  // select the first item, as a keyboard user expects
            PostMessageW(owner_, WM_KEYDOWN, VK_DOWN, 0);
        tTracking = this;
        tMenuHook = SetWindowsHookExW(WH_MSGFILTER, MenuFilterProc, nullptr, GetCurrentThreadId());
        TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_LEFTBUTTON,
                         rc.left, rc.bottom, owner_, &params);
        if (tMenuHook)
            UnhookWindowsHookEx(tMenuHook);
        tMenuHook = nullptr;
        tTracking = nullptr;

        SendMessageW(bar, TB_PRESSBUTTON, id, FALSE);
        openIndex_ = -1;
        index = nextIndex_;
    }
}

LRESULT CALLBACK CommandBarCtrl::MenuFilterProc(int code, WPARAM wParam, LPARAM lParam) {
    // A nonzero return consumes the message, so the open pop-up does not act on it as well.
    if (code == MSGF_MENU && tTracking && tTracking->OnMenuInput(*reinterpret_cast<MSG*>(lParam)))
        return 1;
    return CallNextHookEx(tMenuHook, code, wParam, lParam);
}

bool CommandBarCtrl::OnMenuInput(const MSG& msg) {
    int count = ButtonCount();
    if (msg.message == WM_MOUSEMOVE) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(Hwnd(), &pt);
        int hit = static_cast<int>(SendMessageW(Hwnd(), TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
        // Leaving out the open button keeps its pop-up from being closed and reopened with each
        // mouse move over it.
        if (hit >= 0 && hit < count && hit != openIndex_) {
            // Set before the cancel, because OpenMenu reads it as soon as the menu call returns.
            nextIndex_ = hit;
            SendMessageW(owner_, WM_CANCELMODE, 0, 0);
            return true;
        }
    } else if (msg.message == WM_KEYDOWN && (msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT)) {
        // Wraps at both ends. With five buttons, Left from 0 gives (0 + 4) % 5 = 4, and Right from
        // 4 gives 5 % 5 = 0.
        nextIndex_ = (openIndex_ + (msg.wParam == VK_RIGHT ? 1 : count - 1)) % count;
        SendMessageW(owner_, WM_CANCELMODE, 0, 0);
        PostMessageW(owner_, WM_KEYDOWN, VK_DOWN, 0);
        return true;
    }
    return false;
}

bool CommandBarCtrl::PreTranslateMessage(MSG* msg) {
    HWND bar = Hwnd();
    if (!bar || !IsWindowVisible(bar))
        return false;
    HWND root = GetAncestor(msg->hwnd, GA_ROOT);
    if (root != owner_)
        return false;  // keys of dialogs and other top-level windows are theirs
    if (msg->message == WM_SYSCHAR && msg->wParam != L' ') {
        UINT id = 0;
        if (SendMessageW(bar, TB_MAPACCELERATORW, msg->wParam, reinterpret_cast<LPARAM>(&id))) {
            OpenMenu(static_cast<int>(id) - FIRST_BUTTON_ID, true);
            return true;
        }
    } else if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_F10) {
        OpenMenu(0, true);
        return true;
    }
    return false;
}

bool CommandBarCtrl::ProcessWindowMessage(HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The casts keep the sign, as coordinates can be negative while the mouse is captured.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        int hit = static_cast<int>(SendMessageW(Hwnd(), TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
        if (hit >= 0 && hit < ButtonCount()) {
            OpenMenu(hit, false);
            result = 0;
            return true;
        }
        return false;
    }
    case WM_DESTROY:
        // The filter list refers to this object, so it is taken out before the window goes. The
        // message itself still goes on to the toolbar for its own cleanup.
        if (loopRegistered_) {
            if (MessageLoop* loop = Module().GetMessageLoop())
                loop->RemoveMessageFilter(this);
            loopRegistered_ = false;
        }
        return false;
    default:
        return false;
    }
}

}  // namespace winkit
