/*
 * Finds this thread's dialogs by polling: a thread timer enumerates the thread's windows, and each
 * visible one of the dialog class goes to Check, which records, inspects and dismisses it. The
 * Windows callbacks carry no object pointer, so they reach the watcher through a thread-local
 * pointer that the constructor sets and the destructor clears. One watcher per thread is therefore
 * the limit, and it acts only while that thread dispatches messages.
 */
#include "support/DialogWatcher.h"

#include <algorithm>
#include <cstdlib>

#include "support/TestSupport.h"

namespace testsupport {

namespace {
thread_local DialogWatcher* tWatcher = nullptr;
constexpr int MESSAGE_BOX_TEXT_ID = 0xFFFF;  // the static control holding a message box's text

std::wstring TextOf(HWND hwnd) {
    wchar_t text[1024] = {};
    GetWindowTextW(hwnd, text, 1024);
    return text;
}
}  // namespace

DialogWatcher::DialogWatcher(Inspector inspector) : inspector_(std::move(inspector)) {
    tWatcher = this;
    // A thread timer keeps firing inside the modal loops of dialogs.
    timer_ = SetTimer(nullptr, 0, 30, OnTimer);
}

DialogWatcher::~DialogWatcher() {
    KillTimer(nullptr, timer_);
    tWatcher = nullptr;
}

void CALLBACK DialogWatcher::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (tWatcher)
        EnumThreadWindows(GetCurrentThreadId(), VisitWindow, 0);
}

BOOL CALLBACK DialogWatcher::VisitWindow(HWND hwnd, LPARAM) {
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    if (tWatcher && IsWindowVisible(hwnd) && lstrcmpW(cls, L"#32770") == 0)
        tWatcher->Check(hwnd);
    return TRUE;
}

void DialogWatcher::Check(HWND dialog) {
    if (std::find(dismissed_.begin(), dismissed_.end(), dialog) != dismissed_.end())
        return;
    // --hold=MS leaves each dialog up that long for a look from outside.
    static const DWORD hold = static_cast<DWORD>(_wtoi(CommandLineOption(L"hold").c_str()));
    if (hold) {
        if (dialog != holding_) {
            holding_ = dialog;
            holdStart_ = GetTickCount();
        }
        // Unsigned subtraction keeps the elapsed time right even when the tick count wraps.
        if (GetTickCount() - holdStart_ < hold)
            return;
    }
    // Marked before the inspector runs: if that pumps messages, the timer can fire again and must
    // skip this dialog.
    dismissed_.push_back(dialog);
    HWND message = GetDlgItem(dialog, MESSAGE_BOX_TEXT_ID);
    seen_.push_back({TextOf(dialog), message ? TextOf(message) : std::wstring()});
    if (inspector_)
        inspector_(dialog);
    // Posted, not sent, so that this callback returns before the dialog's own loop handles them.
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

}  // namespace testsupport
