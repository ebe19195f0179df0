/*
 * Polls the system's top-level windows until one fits the process, class and title prefix. Each
 * poll enumerates afresh into the same WindowSearch, whose found handle stops the enumeration and
 * then ends the wait. The calling thread's messages stay queued meanwhile.
 */
#include "support/ProcessWindows.h"

namespace testsupport {

namespace {

struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    const std::wstring& titlePrefix;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64] = {}, text[256] = {};
    GetClassNameW(hwnd, cls, 64);
    GetWindowTextW(hwnd, text, 256);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // an empty prefix fits every title.
    if (pid == search->processId && IsWindowVisible(hwnd) && lstrcmpW(cls, search->className) == 0 &&
        std::wstring(text).rfind(search->titlePrefix, 0) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND WaitForProcessWindow(DWORD processId, const wchar_t* className, const std::wstring& titlePrefix,
                          DWORD deadlineMs) {
    WindowSearch search = {processId, className, titlePrefix, nullptr};
    PumpUntil(
        [&search] {
            EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        deadlineMs, PumpedMessages::None);
    return search.found;
}

}  // namespace testsupport
