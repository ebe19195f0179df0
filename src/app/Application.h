// The process's life: start-up of the shared facilities, the main frame and
// its message loop, and shut-down in the reverse order.
#pragma once
#include <windows.h>

namespace app {

// Runs the reader; returns the process's exit code (the quit message's value,
// or 0 when the frame window cannot be created).
int RunApplication(HINSTANCE instance, const wchar_t* commandLine, int showCommand);

// Creates the frame for `commandLine`, shows it and runs the loop until it ends.
int Run(const wchar_t* commandLine, int showCommand);

}  // namespace app
