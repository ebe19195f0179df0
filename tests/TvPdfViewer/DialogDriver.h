// Answers the modal dialogs that the code under test opens on this thread, as
// a user would: each dialog in turn gets the next scripted answer (text typed
// into an edit box, then OK, Enter or Cancel). A dialog beyond the script is
// cancelled, so a test never hangs on one.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "support/DialogWatcher.h"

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

    int DialogsSeen() const { return static_cast<int>(watcher_.SeenDialogs().size()); }

private:
    void Answer(HWND dialog);

    std::vector<DialogAnswer> script_;
    Inspector inspector_;
    size_t answered_ = 0;
    // Last: it starts watching once the script is in place.
    testsupport::DialogWatcher watcher_;
};

// Text of a dialog's control.
std::wstring DialogItemText(HWND dialog, int id);
