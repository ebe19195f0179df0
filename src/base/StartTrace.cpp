/*
 * Records when start-up milestones are first reached. Begin decides from an environment variable
 * whether tracing is on, fixes the reference time and opens the optional log file. Mark then turns
 * the performance counter into milliseconds since that reference and sends one line to the
 * debugger and, if open, the file. Until Begin has switched tracing on, Mark returns without using
 * up the milestone.
 */
#include "base/StartTrace.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace starttrace {

namespace {

constexpr wchar_t VARIABLE[] = L"TAVREL_TRACE_START";
constexpr char FIRST_PAINT_MESSAGE[] = "TavrelReader: first page painted\n";
constexpr int MILESTONES = static_cast<int>(Milestone::Count);

// Indexed by the enum's value, so the names must stay in the order of Milestone. A missing entry
// would leave a null pointer for the "%s" in Mark.
constexpr const char* MILESTONE_NAMES[MILESTONES] = {
    "entry",
    "COM initialised",
    "rich edit loaded",
    "common controls initialised",
    "render cache started",
    "frame created",
    "frame shown",
    "frame first painted",
    "open started",
    "kind known",
    "loading panel shown",
    "bytes read",
    "view created",
    "engine opened",
    "document laid out",
    "document in view",
    "default printer opened",
    "first page rendered",
    "first page painted",
};

// Written by Begin before any other thread runs, only read afterwards.
bool gOn = false;
HANDLE gFile = INVALID_HANDLE_VALUE;
LARGE_INTEGER gEntryCounter = {};
LARGE_INTEGER gFrequency = {};
double gEntrySinceCreationMs = 0;
std::atomic<bool> gMarked[MILESTONES] = {};
// Appends of two threads can overlap (under Wine at least): one line at a time.
std::mutex gFileLock;

// Joins the two halves into one count of 100-nanosecond units.
uint64_t FileTimeValue(const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// How long the process had existed when its entry ran (0 when unknown).
double EntrySinceCreationMs() {
    FILETIME creation, exit, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user))
        return 0;
    GetSystemTimeAsFileTime(&now);
    uint64_t from = FileTimeValue(creation), to = FileTimeValue(now);
    // 10000 units make a millisecond, so 250000 give 25 ms. The system clock can be set back,
    // hence the test before the unsigned subtraction.
    return to > from ? static_cast<double>(to - from) / 10000.0 : 0;
}

}  // namespace

void Begin() {
    wchar_t value[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableW(VARIABLE, value, MAX_PATH);
    // A length of MAX_PATH or more means the value did not fit the buffer; tracing then stays off.
    if (length == 0 || length >= MAX_PATH || (value[0] == L'0' && value[1] == 0))
        return;
    QueryPerformanceFrequency(&gFrequency);
    QueryPerformanceCounter(&gEntryCounter);
    gEntrySinceCreationMs = EntrySinceCreationMs();
    // If the file cannot be opened the handle stays invalid and the trace goes to the debugger
    // alone.
    if (!(value[0] == L'1' && value[1] == 0))
        gFile = CreateFileW(value, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    // Set only after the times and the file are ready, and before Mark, which ignores calls while
    // it is false.
    gOn = true;
    Mark(Milestone::Entry);
}

void Mark(Milestone milestone) {
    int index = static_cast<int>(milestone);
    // The exchange comes last and is atomic: of several threads reaching a milestone together, one
    // gets false and reports it.
    if (!gOn || index < 0 || index >= MILESTONES || gMarked[index].exchange(true))
        return;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    double sinceEntry = gFrequency.QuadPart > 0
                            ? static_cast<double>(now.QuadPart - gEntryCounter.QuadPart) * 1000.0 / gFrequency.QuadPart
                            : 0;
    char line[160];
    int n = snprintf(line, sizeof(line), "TavrelReader: start %8.1f ms  entry +%7.1f ms  %s\n",
                     gEntrySinceCreationMs + sinceEntry, sinceEntry, MILESTONE_NAMES[index]);
    if (n <= 0)
        return;
    OutputDebugStringA(line);
    if (gFile == INVALID_HANDLE_VALUE)
        return;
    DWORD written;
    std::lock_guard<std::mutex> lock(gFileLock);
    // snprintf returns the length the full line would have had, so a cut line is written as the
    // 159 characters the buffer holds.
    WriteFile(gFile, line, static_cast<DWORD>(n < static_cast<int>(sizeof(line)) ? n : sizeof(line) - 1), &written,
              nullptr);
}

void ReportFirstPagePainted() {
    OutputDebugStringA(FIRST_PAINT_MESSAGE);
    Mark(Milestone::FirstPagePainted);
}

}  // namespace starttrace
