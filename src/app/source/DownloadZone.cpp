#include "app/source/DownloadZone.h"

#include <windows.h>

namespace app::source {

namespace {

// A mark is a few lines of text; the system reads it whole.
constexpr LONGLONG kMaxMarkSize = 64 * 1024;

}  // namespace

int DownloadZoneOf(const std::wstring& path) {
    std::wstring mark = path + L":Zone.Identifier";
    HANDLE stream = CreateFileW(mark.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (stream == INVALID_HANDLE_VALUE)
        return kNoZoneMark;
    LARGE_INTEGER size = {};
    bool sized = GetFileSizeEx(stream, &size) != 0;
    CloseHandle(stream);
    if (!sized || size.QuadPart > kMaxMarkSize)
        return kRestrictedZone;
    UINT zone = GetPrivateProfileIntW(L"ZoneTransfer", L"ZoneId", static_cast<UINT>(kNoZoneMark), mark.c_str());
    return static_cast<int>(zone);
}

}  // namespace app::source
