// Answers the modal dialogs that the code under test opens on this thread, as
// a user would: each dialog in turn gets the next scripted answer (text typed
// into an edit box, then OK, Enter or Cancel). A dialog beyond the script is
// cancelled, so a test never hangs on one. With --hold=MS each dialog stays
// up that long first.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct DialogAnswer {
    enum Kind { ClickOk, PressEnter, Cancel };
    DialogAnswer(Kind kind, std::wstring text = std::wstring(), int editId = 0)
        : kind(kind), text(std::move(text)), editId(editId) {}

    Kind kind;
    // Typed into the edit box `editId` first (unless kind is Cancel).
    std::wstring text;
    int editId;
};

class DialogDriver {
public:
    // Called with every dialog before it is answered.
    using Inspector = std::function<void(HWND dialog)>;

    DialogDriver(std::vector<DialogAnswer> script, Inspector inspector = nullptr);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    int DialogsSeen() const { return static_cast<int>(handled_.size()); }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    static BOOL CALLBACK VisitWindow(HWND hwnd, LPARAM);
    void Answer(HWND dialog);

    std::vector<DialogAnswer> script_;
    Inspector inspector_;
    std::vector<HWND> handled_;
    HWND holding_ = nullptr;
    DWORD holdStart_ = 0;
    UINT_PTR timer_ = 0;
};

// Text of a dialog's control.
std::wstring DialogItemText(HWND dialog, int id);
