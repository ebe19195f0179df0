// Questions about the processes running on the machine.
#pragma once

namespace app {

// Whether a process whose executable has this file name (any case) runs.
bool IsProcessRunning(const wchar_t* exeName);

}  // namespace app
