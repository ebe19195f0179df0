// Opening a document as the shell does for a double click or "Open with", and
// finding the reader's window that shows it.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "Probe.h"

namespace msiprobe {

namespace {

const DWORD WINDOW_DEADLINE_MS = 60000;
const DWORD EXIT_DEADLINE_MS = 30000;

struct WindowSearch {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK MatchTitle(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    wchar_t text[1024] = L"";
    GetWindowTextW(hwnd, text, 1024);
    if (IsWindowVisible(hwnd) && search->title == text) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

std::wstring FileNameOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

int OpenThroughShell(const std::wstring& document, const std::wstring& cls) {
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | (cls.empty() ? 0 : SEE_MASK_CLASSNAME);
    info.lpVerb = L"open";
    info.lpFile = document.c_str();
    info.lpClass = cls.empty() ? nullptr : cls.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) {
        std::printf("ShellExecuteEx failed for %s (error %lu)\n", Utf8(document).c_str(), GetLastError());
        return 1;
    }
    WindowSearch search;
    search.title = FileNameOf(document) + L" - Tavrel Reader";
    const DWORD start = GetTickCount();
    while (!search.found && GetTickCount() - start < WINDOW_DEADLINE_MS) {
        EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(200);
    }
    if (!search.found) {
        std::printf("no window \"%s\" within %lu ms\n", Utf8(search.title).c_str(), WINDOW_DEADLINE_MS);
        if (info.hProcess) {
            TerminateProcess(info.hProcess, 1);
            CloseHandle(info.hProcess);
        }
        return 1;
    }
    std::printf("window \"%s\"\n", Utf8(search.title).c_str());
    DWORD pid = 0;
    GetWindowThreadProcessId(search.found, &pid);
    PostMessageW(search.found, WM_CLOSE, 0, 0);
    // The reader ends with its window; wait for that, so that nothing of it
    // holds the installed files when the test goes on.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    bool ended = process && WaitForSingleObject(process, EXIT_DEADLINE_MS) == WAIT_OBJECT_0;
    if (process)
        CloseHandle(process);
    if (info.hProcess)
        CloseHandle(info.hProcess);
    if (!ended) {
        std::printf("the reader did not end after its window was closed\n");
        return 1;
    }
    return 0;
}

}  // namespace msiprobe
