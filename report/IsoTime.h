#pragma once

#include <ctime>
#include <string>

/// `time` as ISO 8601 local time with its offset from UTC, "2024-03-05T17:07:09+03:00".
/// Empty when the time cannot be shown as a calendar date (far outside the years 0 to 9999).
std::string FormatIsoTime(std::time_t time);
