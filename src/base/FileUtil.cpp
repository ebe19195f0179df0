#include "base/FileUtil.h"

#include <shellapi.h>

#include <cstdlib>

namespace {

HANDLE OpenForSharedReading(const WCHAR* path) {
    if (!path)
        return INVALID_HANDLE_VALUE;
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool IsPathSeparator(WCHAR c) { return c == L'\\' || c == L'/'; }

const WCHAR* PathFileName(const WCHAR* path) {
    if (!path)
        return nullptr;
    const WCHAR* name = path;
    for (const WCHAR* p = path; *p; p++) {
        if (IsPathSeparator(*p))
            name = p + 1;
    }
    return name;
}

int64_t FileSize(const WCHAR* path) {
    HANDLE file = OpenForSharedReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    LARGE_INTEGER size;
    BOOL ok = GetFileSizeEx(file, &size);
    CloseHandle(file);
    if (!ok || size.QuadPart < 0 || size.QuadPart >= (int64_t(1) << 32))
        return -1;
    return size.QuadPart;
}

bool ReadFileInto(const WCHAR* path, void* buffer, size_t n) {
    HANDLE file = OpenForSharedReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char* dst = static_cast<char*>(buffer);
    size_t left = n;
    bool ok = true;
    // ReadFile takes 32-bit counts.
    while (ok && left > 0) {
        DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD read = 0;
        ok = ReadFile(file, dst, chunk, &read, nullptr) && read == chunk;
        dst += read;
        left -= read;
    }
    CloseHandle(file);
    return ok;
}

char* ReadWholeFile(const WCHAR* path, size_t* outSize) {
    int64_t size = FileSize(path);
    // On 32-bit builds a file just under 4 GiB plus the terminator would wrap.
    if (size < 0 || static_cast<uint64_t>(size) >= SIZE_MAX)
        return nullptr;
    size_t n = static_cast<size_t>(size);
    char* data = static_cast<char*>(malloc(n + 1));
    if (!data)
        return nullptr;
    if (!ReadFileInto(path, data, n)) {
        free(data);
        return nullptr;
    }
    data[n] = 0;
    if (outSize)
        *outSize = n;
    return data;
}

bool LaunchFile(const WCHAR* path) {
    if (!path)
        return false;
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = path;
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
}
