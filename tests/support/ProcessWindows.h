// The windows of another process, which a test waits for by polling: they
// send this thread no message.
#pragma once
#include <windows.h>

#include <string>

#include "support/MessagePump.h"

namespace testsupport {

// The first visible top-level window of the process with this class (and,
// when `titlePrefix` is not empty, a title starting with it) once there is
// one; null when the deadline passed first.
HWND WaitForProcessWindow(DWORD processId, const wchar_t* className, const std::wstring& titlePrefix = L"",
                          DWORD deadlineMs = PUMP_DEADLINE_MS);

}  // namespace testsupport
