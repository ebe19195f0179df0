// Watches for modal dialogs (message boxes, the reader's dialogs) that the code
// under test opens on this thread: each one is recorded, shown to an optional
// inspector, and dismissed, so that the test goes on. With --hold=MS each
// dialog stays up that long first.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class DialogWatcher {
public:
    struct Seen {
        std::wstring caption;
        std::wstring text;  // a message box's message; empty for other dialogs
    };
    using Inspector = std::function<void(HWND dialog)>;

    explicit DialogWatcher(Inspector inspector = nullptr);
    ~DialogWatcher();
    DialogWatcher(const DialogWatcher&) = delete;
    DialogWatcher& operator=(const DialogWatcher&) = delete;

    const std::vector<Seen>& SeenDialogs() const { return seen_; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    static BOOL CALLBACK VisitWindow(HWND hwnd, LPARAM param);
    void Check(HWND dialog);

    Inspector inspector_;
    std::vector<Seen> seen_;
    std::vector<HWND> dismissed_;
    HWND holding_ = nullptr;
    DWORD holdStart_ = 0;
    UINT_PTR timer_ = 0;
};

}  // namespace testsupport
