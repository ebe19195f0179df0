/*
 * Helpers that let tests observe painting, the clipboard, memory and files, feed in key presses
 * and read options, plus a temporary folder bound to an object's lifetime. The functions keep no
 * state between calls; only TempDir does, through a counter shared by all its objects that keeps
 * their folder names apart.
 */
#include "support/TestSupport.h"

#include <psapi.h>
#include <cstdio>
#include <shellapi.h>

namespace testsupport {

namespace {

// EnumChildWindows also descends into nested children, so one callback covers the whole tree.
// Returning FALSE stops at the first window with a pending update region; hidden windows are
// passed over.
BOOL CALLBACK FindUnpainted(HWND child, LPARAM found) {
    if (!IsWindowVisible(child) || !GetUpdateRect(child, nullptr, FALSE))
        return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

}  // namespace

bool NothingLeftToPaint(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE))
        return false;
    bool unpainted = false;
    EnumChildWindows(window, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const WCHAR* chars = static_cast<const WCHAR*>(GlobalLock(data))) {
            // Copied while the memory is locked. The handle still belongs to the clipboard, so it
            // is unlocked but not freed.
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void PostKeyPress(HWND hwnd, UINT vk) {
    // The scan code sits in bits 16 to 23 and the repeat count of 1 in the low word. The key-up
    // adds bit 30 (the key was down) and bit 31 (it is being released): Enter, scan code 0x1C,
    // gives 0x001C0001 and then 0xC01C0001.
    LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(hwnd, WM_KEYDOWN, vk, scan | 1);
    PostMessageW(hwnd, WM_KEYUP, vk, scan | 1 | (1u << 30) | (1u << 31));
}

unsigned long long PeakMemoryBytes() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.PeakWorkingSetSize;
}

std::wstring CommandLineOption(const wchar_t* name) {
    std::wstring prefix = std::wstring(L"--") + name + L"=";
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring value;
    // Starts at 1 to skip the program's own name. There is no early exit, so the last of several
    // matching arguments wins: "--hold=5 --hold=9" yields "9".
    for (int i = 1; args && i < count; ++i) {
        std::wstring arg = args[i];
        if (arg.compare(0, prefix.size(), prefix) == 0)
            value = arg.substr(prefix.size());
    }
    LocalFree(args);
    return value;
}

std::wstring HostPathToWindows(const std::wstring& path) {
    // Paths that do not start with a slash, Windows ones included, pass through unchanged.
    if (path.empty() || path[0] != L'/')
        return path;
    std::wstring windows = L"Z:" + path;
    for (wchar_t& c : windows) {
        if (c == L'/')
            c = L'\\';
    }
    return windows;
}

std::wstring LowerCase(std::wstring text) {
    if (!text.empty())
        CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

std::string FileBytes(const std::wstring& path) {
    std::string bytes;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return bytes;
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.append(chunk, n);
    fclose(file);
    return bytes;
}

TempDir::TempDir() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static unsigned counter = 0;
    for (;;) {
        wchar_t name[MAX_PATH];
        // The process id separates test programs running at once, the counter the folders within
        // one. If the name is already taken, creation fails and the next number is tried, so a
        // leftover folder is never reused.
        wsprintfW(name, L"%stavrel-test-%lu-%u", base, GetCurrentProcessId(), ++counter);
        if (CreateDirectoryW(name, nullptr)) {
            path_ = name;
            return;
        }
    }
}

TempDir::~TempDir() {
    // SHFileOperation wants a list ending in two NULs.
    std::wstring from = path_;
    // This adds one NUL; c_str() supplies the second.
    from.push_back(L'\0');
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
}

std::wstring TempDir::Write(const std::wstring& name, const std::string& bytes) const {
    std::wstring full = path_ + L"\\" + name;
    HANDLE file = CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    return full;
}

}  // namespace testsupport
