// The reader as a process: started, closed like a user closes it, exit code
// read; its start-up trace.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/ProcessWindows.h"
#include "support/TestSupport.h"

namespace {

// The reader's path comes from the --reader option and is empty without it, which the first test
// checks for.
std::wstring ReaderPath() {
    return testsupport::HostPathToWindows(testsupport::CommandLineOption(L"reader"));
}

HWND WaitForFrame(DWORD processId, DWORD timeoutMs) {
    return testsupport::WaitForProcessWindow(processId, L"TavrelReaderMainFrame", L"", timeoutMs);
}

bool StartReader(const std::wstring& reader, const std::wstring& document, PROCESS_INFORMATION& process) {
    std::wstring commandLine = L"\"" + reader + L"\"";
    if (!document.empty())
        commandLine += L" \"" + document + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    return CreateProcessW(reader.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process);
}

TEST(ReaderProcess, ShowsItsFrameAndExitsWithOneWhenClosed) {
    std::wstring reader = ReaderPath();
    ASSERT_FALSE(reader.empty()) << "pass --reader=PATH";
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(StartReader(reader, L"", process));
    HWND frame = WaitForFrame(process.dwProcessId, 30000);
    EXPECT_TRUE(frame);
    if (frame) {
        wchar_t title[64] = {};
        GetWindowTextW(frame, title, 64);
        EXPECT_STREQ(title, L"Tavrel Reader");
        PostMessageW(frame, WM_CLOSE, 0, 0);
    }
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, frame ? 1u : exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

struct TraceLine {
    double ms;  // since the process was created
    std::string milestone;
};

// Lines "TavrelReader: start <ms> ms  entry +<ms> ms  <milestone>".
std::vector<TraceLine> ParseTrace(const std::string& text) {
    std::vector<TraceLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        double ms = 0;
        size_t entry = line.find("entry +");
        size_t name = entry == std::string::npos ? entry : line.find(" ms  ", entry);
        if (sscanf(line.c_str(), "TavrelReader: start %lf ms", &ms) == 1 && name != std::string::npos)
            lines.push_back({ms, line.substr(name + 5)});
    }
    return lines;
}

// With TAVREL_TRACE_START naming a file, a start writes each milestone once,
// in the order the start passes them: the document is opened only once the
// empty frame has been painted, and its kind is told from the bytes read.
TEST(ReaderProcess, StartTraceRecordsEachMilestoneOnceInOrder) {
    std::wstring reader = ReaderPath();
    ASSERT_FALSE(reader.empty()) << "pass --reader=PATH";
    testsupport::TempDir dir;
    std::wstring manual = testsupport::HostPathToWindows(testsupport::CommandLineOption(L"fixtures")) + L"\\manual.pdf";
    ASSERT_NE(GetFileAttributesW(manual.c_str()), INVALID_FILE_ATTRIBUTES) << "fixture manual.pdf is missing";
    const std::vector<const char*> before = {"entry", "COM initialised", "common controls initialised",
                                             "frame created", "frame shown", "frame first painted",
                                             "open started", "bytes read", "kind known"};
    struct Case {
        const char* label;
        std::wstring document;
        std::vector<const char*> after;   // the milestones of the kind after "kind known"
        std::vector<const char*> absent;  // what the kind does not need
    } cases[] = {
        // Rich edit is loaded for the text view only.
        {"text", dir.Write(L"说明.txt", "plain text\r\nsecond line\r\n"),
         {"rich edit loaded", "view created", "first page painted"}, {}},
        // The engine is opened before the view: a document it cannot open
        // leaves the one on screen.
        {"pdf", manual,
         {"engine opened", "view created", "document laid out", "first page rendered", "first page painted"},
         {"rich edit loaded"}},
    };
    for (const Case& c : cases) {
        std::wstring trace = dir.Path() + L"\\trace-" + std::wstring(c.label, c.label + strlen(c.label)) + L".txt";
        SetEnvironmentVariableW(L"TAVREL_TRACE_START", trace.c_str());
        PROCESS_INFORMATION process = {};
        bool started = StartReader(reader, c.document, process);
        SetEnvironmentVariableW(L"TAVREL_TRACE_START", nullptr);
        ASSERT_TRUE(started) << c.label;
        testsupport::PumpUntil(
            [&trace] { return testsupport::FileBytes(trace).find("first page painted") != std::string::npos; },
            30000, testsupport::PumpedMessages::None);
        if (HWND frame = WaitForFrame(process.dwProcessId, 30000))
            PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0) << c.label;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);

        std::vector<TraceLine> lines = ParseTrace(testsupport::FileBytes(trace));
        std::vector<const char*> order = before;
        order.insert(order.end(), c.after.begin(), c.after.end());
        size_t at = 0;
        double last = 0;
        for (const char* milestone : order) {
            int count = 0;
            size_t found = lines.size();
            for (size_t i = 0; i < lines.size(); i++)
                if (lines[i].milestone == milestone && count++ == 0)
                    found = i;
            EXPECT_EQ(count, 1) << c.label << ": " << milestone;
            if (found == lines.size())
                continue;
            EXPECT_GE(found, at) << c.label << ": " << milestone << " out of order";
            EXPECT_GE(lines[found].ms, last) << c.label << ": " << milestone << " earlier than the one before";
            at = found;
            last = lines[found].ms;
        }
        for (const char* milestone : c.absent)
            for (const TraceLine& line : lines)
                EXPECT_NE(line.milestone, milestone) << c.label;
    }
}

TEST(ReaderProcess, HelpPageIsInstalledBesideTheReader) {
    std::wstring reader = ReaderPath();
    std::wstring help = reader.substr(0, reader.find_last_of(L'\\') + 1) + L"TvReader_Help.html";
    EXPECT_NE(GetFileAttributesW(help.c_str()), INVALID_FILE_ATTRIBUTES) << "no help page beside the reader";
}

}  // namespace
