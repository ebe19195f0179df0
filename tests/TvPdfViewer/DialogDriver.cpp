#include "DialogDriver.h"

DialogDriver::DialogDriver(std::vector<DialogAnswer> script, Inspector inspector)
    : script_(std::move(script)), inspector_(std::move(inspector)), watcher_([this](HWND dialog) { Answer(dialog); }) {}

// The watcher cancels the dialog after this; an answer given here arrives
// first and ends the dialog before the cancel is read.
void DialogDriver::Answer(HWND dialog) {
    if (inspector_)
        inspector_(dialog);
    size_t index = answered_++;
    if (index >= script_.size() || script_[index].kind == DialogAnswer::Cancel)
        return;
    const DialogAnswer& answer = script_[index];
    HWND edit = GetDlgItem(dialog, answer.editId);
    SetWindowTextW(edit, answer.text.c_str());
    if (answer.kind == DialogAnswer::PressEnter) {
        // Through the dialog manager, as a key press in the edit box.
        SetFocus(edit);
        PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
        PostMessageW(edit, WM_KEYUP, VK_RETURN, 0);
    } else {
        SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    }
}

std::wstring DialogItemText(HWND dialog, int id) {
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, id, text, 512);
    return text;
}
