#pragma once

#include <cstdint>

/// Seconds since 1970 of a Windows file time (100 ns units since 1601), rounded down as Linux
/// gives st_mtim.tv_sec.
inline std::int64_t SecondsSince1970(std::int64_t fileTime) {
    constexpr std::int64_t kUnitsPerSecond = 10000000;
    constexpr std::int64_t kSeconds1601To1970 = 11644473600;
    std::int64_t seconds = fileTime / kUnitsPerSecond;
    if (fileTime % kUnitsPerSecond < 0)
        --seconds;
    return seconds - kSeconds1601To1970;
}
