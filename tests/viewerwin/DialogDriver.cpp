/*
 * Plays a script of answers to the modal dialogs that open on this thread, the first answer going
 * to the first dialog. A thread timer looks for visible dialogs and passes each to Answer, which
 * handles it once, through the inspector and then the script. The timer callbacks find the driver
 * through a thread-local pointer, so a thread can have one driver at a time.
 */
#include "DialogDriver.h"

#include <algorithm>
#include <cstdlib>

#include "support/TestSupport.h"

namespace {
thread_local DialogDriver* tDriver = nullptr;
}  // namespace

DialogDriver::DialogDriver(std::vector<DialogAnswer> script, Inspector inspector)
    : script_(std::move(script)), inspector_(std::move(inspector)) {
    tDriver = this;
    // A thread timer keeps firing inside the dialogs' modal loops.
    timer_ = SetTimer(nullptr, 0, 30, OnTimer);
}

DialogDriver::~DialogDriver() {
    KillTimer(nullptr, timer_);
    tDriver = nullptr;
}

void CALLBACK DialogDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (tDriver)
        EnumThreadWindows(GetCurrentThreadId(), VisitWindow, 0);
}

BOOL CALLBACK DialogDriver::VisitWindow(HWND hwnd, LPARAM) {
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    if (tDriver && IsWindowVisible(hwnd) && lstrcmpW(cls, L"#32770") == 0)
        tDriver->Answer(hwnd);
    return TRUE;
}

void DialogDriver::Answer(HWND dialog) {
    if (std::find(handled_.begin(), handled_.end(), dialog) != handled_.end())
        return;
    // --hold=MS leaves each dialog up that long for a look from outside.
    static const DWORD hold = static_cast<DWORD>(_wtoi(testsupport::CommandLineOption(L"hold").c_str()));
    if (hold) {
        if (dialog != holding_) {
            holding_ = dialog;
            holdStart_ = GetTickCount();
        }
        if (GetTickCount() - holdStart_ < hold)
            return;
    }
    // Taken before the push, so it counts the dialogs handled earlier. With a script of two
    // answers, the third dialog gets index 2, which is past the end, and is cancelled.
    size_t index = handled_.size();
    handled_.push_back(dialog);
    if (inspector_)
        inspector_(dialog);
    DialogAnswer answer = index < script_.size() ? script_[index] : DialogAnswer(DialogAnswer::Cancel);
    if (answer.kind == DialogAnswer::Cancel) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    HWND edit = GetDlgItem(dialog, answer.editId);
    SetWindowTextW(edit, answer.text.c_str());
    if (answer.kind == DialogAnswer::PressEnter) {
        // Through the dialog manager, as a key press in the edit box.
        SetFocus(edit);
        // Posted so that the dialog's loop fetches the key and can turn Enter into the default
        // button's command; a sent message would go straight to the edit box.
        PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
        PostMessageW(edit, WM_KEYUP, VK_RETURN, 0);
    } else {
        PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    }
}

// Text beyond 511 characters is cut off to leave room for the terminating NUL.
std::wstring DialogItemText(HWND dialog, int id) {
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, id, text, 512);
    return text;
}
