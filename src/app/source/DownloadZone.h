// The security zone a file was downloaded from, as the browser or mail
// program that saved it marked it: the "Zone.Identifier" stream beside the
// file's content. Any thread.
#pragma once
#include <string>

namespace app::source {

constexpr int kNoZoneMark = -1;
constexpr int kInternetZone = 3;
constexpr int kRestrictedZone = 4;

// The ZoneId the mark names; kNoZoneMark for a file without one. A mark too
// large to be one counts as the restricted zone.
int DownloadZoneOf(const std::wstring& path);

// Zones whose files are hosted only when the user agrees.
inline bool IsUntrustedZone(int zone) { return zone == kInternetZone || zone == kRestrictedZone; }

}  // namespace app::source
