// The system's modeless find (or find-and-replace) dialog as an object. The
// dialog reports to its owner window with the registered message of
// NotificationMessage(); FromNotification() recovers the object from it.
// Objects are created with `new` and delete themselves when their window goes.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include "winkit/Window.h"

namespace winkit {

class FindReplaceDialog : public WindowImpl {
public:
    static constexpr int TEXT_CAPACITY = 128;  // characters, with the terminating zero

    FindReplaceDialog();

    // Shows the dialog; `flags` are the FR_ option flags (FR_DOWN, FR_MATCHCASE,
    // FR_WHOLEWORD, ...). The texts are cut to TEXT_CAPACITY - 1 characters.
    // Null when the system could not create it; the caller then deletes the object.
    HWND Create(bool findOnly, const wchar_t* findWhat, const wchar_t* replaceWith, DWORD flags,
                HWND owner);

    // The message the dialog sends its owner ("commdlg_FindReplace").
    static UINT NotificationMessage();
    // The dialog that sent a notification, or null.
    static FindReplaceDialog* FromNotification(LPARAM lParam);

    const wchar_t* FindString() const { return findWhat_; }
    const wchar_t* ReplaceString() const { return replaceWith_; }
    bool SearchDown() const { return (data_.Flags & FR_DOWN) != 0; }
    bool MatchCase() const { return (data_.Flags & FR_MATCHCASE) != 0; }
    bool MatchWholeWord() const { return (data_.Flags & FR_WHOLEWORD) != 0; }
    bool FindNext() const { return (data_.Flags & FR_FINDNEXT) != 0; }
    bool ReplaceCurrent() const { return (data_.Flags & FR_REPLACE) != 0; }
    bool ReplaceAll() const { return (data_.Flags & FR_REPLACEALL) != 0; }
    bool IsTerminating() const { return (data_.Flags & FR_DIALOGTERM) != 0; }

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

protected:
    const wchar_t* ClassName() const override { return L"#32770"; }
    void OnFinalMessage(HWND hwnd) override;

private:
    FINDREPLACEW data_;
    wchar_t findWhat_[TEXT_CAPACITY];
    wchar_t replaceWith_[TEXT_CAPACITY];
};

}  // namespace winkit
