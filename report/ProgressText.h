#pragma once

#include "engine/ContentProgress.h"

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

/// The rate of a count that grows during a run (bytes compared), over the last few seconds, so
/// that the time left follows what the run does now rather than its whole past.
class CRateMeter {
public:
    /// The span the rate is measured over.
    static constexpr double kSpanSeconds = 3.0;
    /// Records that `count` was reached at `seconds` (from any fixed start, ascending).
    void Add(double seconds, std::uint64_t count);
    /// Counted per second over the span; 0 until two records a tenth of a second apart.
    double PerSecond() const noexcept;

private:
    std::deque<std::pair<double, std::uint64_t>> samples;
};

/// A count with its digits in groups of three: "1 238 099 968" (the window's Russian texts) or,
/// with ',' as `separator`, "1,238,099,968" (the command line's).
std::string GroupedNumber(std::uint64_t value, char separator = ' ');
/// A rate as file copiers show it on a terminal: "612.34MB/s", "0.00kB/s" (units of 1024).
std::string TerminalRateText(double bytesPerSecond);
/// A size in the largest unit that keeps it at 1 or more, two decimals with a comma:
/// "1,15 ГБ", "612,34 МБ", "512 Б".
std::string SizeText(double bytes);
/// Whole seconds as h:mm:ss ("0:00:12"); "-:--:--" when unknown (negative).
std::string DurationText(double seconds);
/// Seconds left at `rate` bytes per second; negative when the rate is unknown.
double SecondsLeft(const ContentProgress& progress, double rate) noexcept;
/// Percent of the bytes done, 0 to 100 (100 when there is nothing to read).
int PercentDone(const ContentProgress& progress) noexcept;

/// The terminal's progress line after the result count, in columns as file copiers show them:
/// "  1,238,099,968  38%  612.34MB/s    0:00:12 (files: 4,567 of 90,000)", with `files` and
/// `of` the command line's words.
std::string TerminalProgressText(const ContentProgress& progress, double rate, const char* files,
                                 const char* of);
/// The status bar's text beside the found count: "Сравнено: 1,15 ГБ из 2,98 ГБ (38%)
/// Скорость: 612,34 МБ/с  Осталось: 0:00:12".
std::string StatusProgressText(const ContentProgress& progress, double rate);
