// Creation times as the document record keeps them.
#pragma once
#include <windows.h>

#include <cstdint>

namespace app::source {

// A file time (UTC) as seconds since 2000-01-01 00:00:00 local time, clamped
// to 0 for earlier times and to the largest 32-bit value for later ones.
int32_t SecondsSince2000Local(const FILETIME& utc);

}  // namespace app::source
