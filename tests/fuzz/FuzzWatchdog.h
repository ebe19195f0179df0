// Watches the input being run from a thread of its own: an input that runs
// longer than the time limit, or a process whose private memory goes over the
// memory limit, ends the process with a line naming the finding and the exit
// code below; so does a crash (unhandled exception, abort, terminate). The
// driver outside the process keeps the input and starts a new process.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr int EXIT_CRASH = 100;
constexpr int EXIT_HANG = 101;
constexpr int EXIT_MEMORY = 102;

namespace fuzzwatch {

// Starts the watch thread and installs the crash handlers; once per process.
void Start(DWORD timeLimitMs, uint64_t memoryLimitBytes);
// Brackets one input; `label` is printed with a finding.
void Begin(const char* label);
void End();
// Private bytes of the process now.
uint64_t PrivateBytes();

}  // namespace fuzzwatch
