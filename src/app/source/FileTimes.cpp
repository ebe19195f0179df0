#include "app/source/FileTimes.h"

#include <limits>

namespace app::source {

namespace {

uint64_t Ticks(const FILETIME& time) {
    // Widened before the shift, which would otherwise exceed 32 bits.
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

constexpr uint64_t TICKS_PER_SECOND = 10000000;

}  // namespace

int32_t SecondsSince2000Local(const FILETIME& utc) {
    SYSTEMTIME utcTime, localTime;
    FILETIME local;
    // The zone's rule for that date, daylight saving included.
    if (!FileTimeToSystemTime(&utc, &utcTime) || !SystemTimeToTzSpecificLocalTime(nullptr, &utcTime, &localTime) ||
        !SystemTimeToFileTime(&localTime, &local))
        return 0;
    const SYSTEMTIME start = {2000, 1, 6, 1, 0, 0, 0, 0};  // a Saturday
    FILETIME epoch;
    SystemTimeToFileTime(&start, &epoch);
    if (Ticks(local) <= Ticks(epoch))
        return 0;
    uint64_t seconds = (Ticks(local) - Ticks(epoch)) / TICKS_PER_SECOND;
    constexpr uint64_t MAX_SECONDS = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(seconds < MAX_SECONDS ? seconds : MAX_SECONDS);
}

}  // namespace app::source
