// The security zone a file was downloaded from, as the browser or mail
// program that saved it marked it: the "Zone.Identifier" stream beside the
// file's content. Any thread.
#pragma once
#include <string>

namespace app::source {

constexpr int NO_ZONE_MARK = -1;
constexpr int INTERNET_ZONE = 3;
constexpr int RESTRICTED_ZONE = 4;

// The ZoneId the mark names; NO_ZONE_MARK for a file without one. A mark too
// large to be one counts as the restricted zone.
int DownloadZoneOf(const std::wstring& path);

// Zones whose files are hosted only when the user agrees.
inline bool IsUntrustedZone(int zone) { return zone == INTERNET_ZONE || zone == RESTRICTED_ZONE; }

}  // namespace app::source
