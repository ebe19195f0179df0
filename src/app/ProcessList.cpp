/*
 * Walks a snapshot of the system's processes and compares each executable name until one matches.
 */
#include "app/ProcessList.h"

#include <windows.h>

#include <tlhelp32.h>

#include "base/StrUtil.h"

namespace app {

bool IsProcessRunning(const wchar_t* exeName) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // A failed snapshot reads the same as a process that is not running.
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry))
        found = str::EqI(entry.szExeFile, exeName);
    CloseHandle(snapshot);
    return found;
}

}  // namespace app
