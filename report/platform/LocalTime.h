#pragma once

#include <ctime>

/// A moment as the local calendar shows it, and the local time's distance from UTC then.
struct LocalTime {
    std::tm fields{};       ///< the calendar fields as std::localtime fills them
    long offsetSeconds = 0; ///< local time minus UTC, in seconds (east of Greenwich positive)
};

/// `time` in the system's local time zone; false when the system cannot convert it.
bool ToLocalTime(std::time_t time, LocalTime& local);
