#include "winkit/FindReplaceDialog.h"

namespace winkit {

namespace {
void CopyText(wchar_t* target, const wchar_t* source) {
    target[0] = L'\0';
    if (source)
        lstrcpynW(target, source, FindReplaceDialog::TEXT_CAPACITY);
}
}  // namespace

FindReplaceDialog::FindReplaceDialog() : data_(), findWhat_(), replaceWith_() {}

HWND FindReplaceDialog::Create(bool findOnly, const wchar_t* findWhat, const wchar_t* replaceWith,
                               DWORD flags, HWND owner) {
    CopyText(findWhat_, findWhat);
    CopyText(replaceWith_, replaceWith);
    data_ = FINDREPLACEW();
    data_.lStructSize = sizeof(data_);
    data_.hwndOwner = owner;
    data_.Flags = flags;
    data_.lpstrFindWhat = findWhat_;
    data_.wFindWhatLen = TEXT_CAPACITY;
    data_.lCustData = reinterpret_cast<LPARAM>(this);
    if (!findOnly) {
        data_.lpstrReplaceWith = replaceWith_;
        data_.wReplaceWithLen = TEXT_CAPACITY;
    }
    HWND dialog = findOnly ? FindTextW(&data_) : ReplaceTextW(&data_);
    // Routed through this object so that it goes with its window.
    if (dialog)
        SubclassWindow(dialog);
    return dialog;
}

UINT FindReplaceDialog::NotificationMessage() {
    static const UINT message = RegisterWindowMessageW(FINDMSGSTRINGW);
    return message;
}

FindReplaceDialog* FindReplaceDialog::FromNotification(LPARAM lParam) {
    auto* data = reinterpret_cast<FINDREPLACEW*>(lParam);
    // A structure of another size is not taken as one of ours, and its custom data is not read.
    if (!data || data->lStructSize != sizeof(FINDREPLACEW))
        return nullptr;
    return reinterpret_cast<FindReplaceDialog*>(data->lCustData);
}

bool FindReplaceDialog::ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

void FindReplaceDialog::OnFinalMessage(HWND) {
    // The object must come from new, and its owner must drop its pointer once the window is gone.
    delete this;
}

}  // namespace winkit
