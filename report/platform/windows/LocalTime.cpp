#include "report/platform/LocalTime.h"

#include <windows.h>

namespace {

// FILETIME counts 100 ns steps from 1601-01-01 UTC; time_t seconds from 1970-01-01 UTC.
constexpr long long kEpochDifference = 11644473600LL;
constexpr long long kTicksPerSecond = 10000000LL;

long long TicksOf(const SYSTEMTIME& system) {
    FILETIME file{};
    if (!SystemTimeToFileTime(&system, &file))
        return 0;
    return static_cast<long long>((static_cast<unsigned long long>(file.dwHighDateTime) << 32) |
                                  file.dwLowDateTime);
}

} // namespace

bool ToLocalTime(std::time_t time, LocalTime& local) {
    const long long seconds = static_cast<long long>(time);
    if (seconds < -kEpochDifference || seconds > 910692730085LL) // 1601 to 30827, FILETIME's span
        return false;
    const unsigned long long ticks =
        static_cast<unsigned long long>(seconds + kEpochDifference) * kTicksPerSecond;
    FILETIME file{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{};
    SYSTEMTIME shown{};
    // The Ex variant (with dynamic time zone rules) is missing in wine; this one applies the
    // zone's current rules for the year of `time`, as Explorer shows file times.
    if (!FileTimeToSystemTime(&file, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &shown))
        return false;
    local.offsetSeconds = static_cast<long>((TicksOf(shown) - TicksOf(utc)) / kTicksPerSecond);
    std::tm& f = local.fields;
    f = std::tm{};
    f.tm_year = shown.wYear - 1900;
    f.tm_mon = shown.wMonth - 1;
    f.tm_mday = shown.wDay;
    f.tm_hour = shown.wHour;
    f.tm_min = shown.wMinute;
    f.tm_sec = shown.wSecond;
    f.tm_wday = shown.wDayOfWeek;
    f.tm_isdst = -1;
    return true;
}
