#pragma once

#include <cstdint>
#include <ctime>

/// How far apart two modification times may be and still count as equal: copies on FAT keep
/// times in 2-second steps, and FAT and exFAT drives shift them by an hour when daylight saving
/// time starts or ends.
struct DateTolerance {
    std::uint32_t windowSeconds = 0; ///< Times at most this many seconds apart are equal.
    bool ignoreHour = false; ///< A difference of one hour, give or take the window, is equal too.
};

/// The number of seconds between `a` and `b`, without overflow for any two times.
inline std::uint64_t SecondsApart(std::time_t a, std::time_t b) noexcept {
    const auto ua = static_cast<std::uint64_t>(static_cast<std::int64_t>(a));
    const auto ub = static_cast<std::uint64_t>(static_cast<std::int64_t>(b));
    return a >= b ? ua - ub : ub - ua;
}

/// True when two modification times count as equal under `tolerance`: they are at most
/// windowSeconds apart, or, with ignoreHour, their distance differs from 3600 seconds by at
/// most windowSeconds.
inline bool DatesEqual(std::time_t a, std::time_t b, const DateTolerance& tolerance) noexcept {
    const std::uint64_t apart = SecondsApart(a, b);
    const std::uint64_t window = tolerance.windowSeconds;
    if (apart <= window)
        return true;
    constexpr std::uint64_t kHour = 3600;
    if (!tolerance.ignoreHour)
        return false;
    const std::uint64_t fromHour = apart >= kHour ? apart - kHour : kHour - apart;
    return fromHour <= window;
}
