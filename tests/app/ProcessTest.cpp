// The reader as a process: started, closed like a user closes it, exit code read.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/TestSupport.h"

namespace {

// The reader's path comes from the --reader option and is empty without it, which the first test
// checks for.
std::wstring ReaderPath() {
    return testsupport::HostPathToWindows(testsupport::CommandLineOption(L"reader"));
}

// Carries the wanted process into the EnumWindows callback and the window found back out.
struct FindByProcess {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchFrame(HWND hwnd, LPARAM param) {
    auto* find = reinterpret_cast<FindByProcess*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    // Process, class and visibility must all match, so another running reader or a frame not yet
    // shown is passed over. Returning FALSE ends the enumeration.
    if (pid == find->processId && std::wstring(cls) == L"TavrelReaderMainFrame" &&
        IsWindowVisible(hwnd)) {
        find->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Looks again every 50 ms, as the frame appears some time after the process starts; null means
// that the time ran out.
HWND WaitForFrame(DWORD processId, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        FindByProcess find = {processId, nullptr};
        EnumWindows(MatchFrame, reinterpret_cast<LPARAM>(&find));
        if (find.found)
            return find.found;
        Sleep(50);
    }
    return nullptr;
}

TEST(ReaderProcess, ShowsItsFrameAndExitsWithOneWhenClosed) {
    std::wstring reader = ReaderPath();
    ASSERT_FALSE(reader.empty()) << "pass --reader=PATH";
    // Quoted, so that a path with spaces stays one argument. CreateProcessW may write to this
    // buffer, which is why it gets a mutable string.
    std::wstring commandLine = L"\"" + reader + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(reader.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    HWND frame = WaitForFrame(process.dwProcessId, 30000);
    EXPECT_TRUE(frame);
    if (frame) {
        wchar_t title[64] = {};
        GetWindowTextW(frame, title, 64);
        EXPECT_STREQ(title, L"Tavrel Reader");
        // Posted, not sent, so the test does not wait inside the call for the other process to
        // close.
        PostMessageW(frame, WM_CLOSE, 0, 0);
    }
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    // Without a frame nothing was closed, so the code is compared with itself and only the earlier
    // failure is reported.
    EXPECT_EQ(exitCode, frame ? 1u : exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

TEST(ReaderProcess, HelpPageIsInstalledBesideTheReader) {
    std::wstring reader = ReaderPath();
    std::wstring help = reader.substr(0, reader.find_last_of(L'\\') + 1) + L"TvReader_Help.html";
    EXPECT_NE(GetFileAttributesW(help.c_str()), INVALID_FILE_ATTRIBUTES) << "no help page beside the reader";
}

}  // namespace
