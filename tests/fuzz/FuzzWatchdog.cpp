#include "FuzzWatchdog.h"

#include <psapi.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

namespace fuzzwatch {
namespace {

DWORD gTimeLimit = 10000;
uint64_t gMemoryLimit = 0;
std::atomic<DWORD> gStartedAt{0};
std::atomic<bool> gRunning{false};
// A fixed buffer, so the crash handler can print the label without using a heap that may be
// damaged.
char gLabel[512];

[[noreturn]] void Finish(const char* finding, const char* detail, int exitCode) {
    fprintf(stdout, "%s %s %s\n", finding, gLabel, detail ? detail : "");
    // TerminateProcess skips the normal exit work, so buffered output would be lost without this
    // flush.
    fflush(stdout);
    TerminateProcess(GetCurrentProcess(), exitCode);
    for (;;)
        Sleep(1000);
}

// The module and the offset in it of a code address, for telling findings apart.
void DescribeAddress(void* address, char* out, size_t size) {
    HMODULE module = nullptr;
    char name[MAX_PATH] = "?";
    // Looks the module up by an address inside it and leaves its reference count alone, so no
    // handle needs freeing.
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(address), &module)) {
        GetModuleFileNameA(module, name, MAX_PATH);
        const char* base = strrchr(name, '\\');
        // The offset from the module's base stays comparable between runs even when the module
        // loads at another address.
        snprintf(out, size, "%s+0x%llx", base ? base + 1 : name,
                 static_cast<unsigned long long>(static_cast<char*>(address) - reinterpret_cast<char*>(module)));
    } else {
        snprintf(out, size, "%p", address);
    }
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* info) {
    char where[MAX_PATH + 64];
    DescribeAddress(info->ExceptionRecord->ExceptionAddress, where, sizeof(where));
    char detail[MAX_PATH + 96];
    snprintf(detail, sizeof(detail), "code=0x%08lx at=%s", info->ExceptionRecord->ExceptionCode, where);
    Finish("CRASH", detail, EXIT_CRASH);
}

void OnAbort(int) { Finish("CRASH", "abort", EXIT_CRASH); }
void OnTerminate() { Finish("CRASH", "terminate", EXIT_CRASH); }

DWORD WINAPI Watch(void*) {
    for (;;) {
        Sleep(20);
        if (gRunning.load() && GetTickCount() - gStartedAt.load() > gTimeLimit)
            Finish("HANG", nullptr, EXIT_HANG);
        if (gMemoryLimit && PrivateBytes() > gMemoryLimit) {
            char detail[64];
            snprintf(detail, sizeof(detail), "private=%lluMiB", static_cast<unsigned long long>(PrivateBytes() >> 20));
            Finish("MEMORY", detail, EXIT_MEMORY);
        }
    }
}

}  // namespace

void Start(DWORD timeLimitMs, uint64_t memoryLimitBytes) {
    gTimeLimit = timeLimitMs;
    gMemoryLimit = memoryLimitBytes;
    SetUnhandledExceptionFilter(OnUnhandledException);
    // The handler must still find stack when the stack is what ran out.
    ULONG guarantee = 64 * 1024;
    // Affects the calling thread alone, so Start belongs on the thread that runs the inputs.
    SetThreadStackGuarantee(&guarantee);
    signal(SIGABRT, OnAbort);
    std::set_terminate(OnTerminate);
    HANDLE thread = CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr);
    if (thread)
        CloseHandle(thread);
}

void Begin(const char* label) {
    snprintf(gLabel, sizeof(gLabel), "%s", label);
    // The start time is stored before the flag; the other way round the watcher could measure the
    // new input from the old start.
    gStartedAt.store(GetTickCount());
    gRunning.store(true);
}

void End() { gRunning.store(false); }

uint64_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof(counters)))
        return 0;
    // Wine leaves PrivateUsage at zero; the pagefile figure is the committed memory.
    return counters.PrivateUsage > counters.PagefileUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

}  // namespace fuzzwatch
