#include "app/source/DownloadZone.h"

#include <windows.h>

namespace app::source {

namespace {

// A mark is a few lines of text; the system reads it whole.
constexpr LONGLONG MAX_MARK_SIZE = 64 * 1024;

}  // namespace

int DownloadZoneOf(const std::wstring& path) {
    std::wstring mark = path + L":Zone.Identifier";
    HANDLE stream = CreateFileW(mark.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (stream == INVALID_HANDLE_VALUE)
        return NO_ZONE_MARK;
    LARGE_INTEGER size = {};
    bool sized = GetFileSizeEx(stream, &size) != 0;
    CloseHandle(stream);
    if (!sized || size.QuadPart > MAX_MARK_SIZE)
        return RESTRICTED_ZONE;
    UINT zone = GetPrivateProfileIntW(L"ZoneTransfer", L"ZoneId", static_cast<UINT>(NO_ZONE_MARK), mark.c_str());
    return static_cast<int>(zone);
}

}  // namespace app::source
