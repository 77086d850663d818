/*
 * Turns byte and file counts into progress lines for a terminal and for the status bar. CRateMeter
 * derives a rate from time and count pairs; both line builders take a rate with a ContentProgress
 * and get the percentage and the time left from the same helpers. They differ in style: the
 * terminal line has padded columns and grouped digits, the status line the program's own unit
 * texts and a decimal comma.
 */
#include "report/ProgressText.h"

#include "res/Strings.h"

#include <cmath>
#include <cstdio>

void CRateMeter::Add(double seconds, std::uint64_t count) {
    samples.emplace_back(seconds, count);
    // The oldest sample goes only when the next one is already kSpanSeconds old, so the remaining
    // samples still cover the full span. The last two stay in any case, since a rate needs both.
    while (samples.size() > 2 && seconds - samples[1].first >= kSpanSeconds)
        samples.pop_front();
}

double CRateMeter::PerSecond() const noexcept {
    if (samples.size() < 2)
        return 0;
    const double span = samples.back().first - samples.front().first;
    if (span < 0.1)
        return 0;
    // The counts are unsigned, so they must not fall between samples or the difference would wrap.
    return static_cast<double>(samples.back().second - samples.front().second) / span;
}

std::string GroupedNumber(std::uint64_t value, char separator) {
    std::string digits = std::to_string(value);
    // "1234567" gets a separator at 4, then at 1, giving "1,234,567"; working from the right keeps
    // the positions still to come valid.
    for (std::size_t at = digits.size(); at > 3;) {
        at -= 3;
        digits.insert(at, 1, separator);
    }
    return digits;
}

std::string TerminalRateText(double rate) {
    static const char* const kUnits[] = {"kB/s", "MB/s", "GB/s", "TB/s"};
    // The smallest unit is kB: 512 bytes a second come out as 0.50 kB/s, 1572864 as 1.50 MB/s.
    rate /= 1024;
    std::size_t unit = 0;
    while (rate >= 1024 && unit + 1 < std::size(kUnits)) {
        rate /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%s", rate, kUnits[unit]);
    return text;
}

std::string SizeText(double bytes) {
    static const char* const kUnits[] = {Str::UnitBytes, Str::UnitKilobytes, Str::UnitMegabytes,
                                         Str::UnitGigabytes, Str::UnitTerabytes};
    std::size_t unit = 0;
    while (bytes >= 1024 && unit + 1 < std::size(kUnits)) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    if (unit == 0)
        std::snprintf(text, sizeof text, "%.0f", bytes);
    else
        std::snprintf(text, sizeof text, "%.2f", bytes);
    std::string out = text;
    const std::size_t point = out.find('.');
    if (point != std::string::npos)
        out[point] = ','; // the decimal comma of the program's Russian texts
    return out + kUnits[unit];
}

std::string DurationText(double seconds) {
    if (seconds < 0 || !std::isfinite(seconds))
        return "-:--:--";
    // Rounded to whole seconds before the split, so 59.6 shows as 0:01:00 and not as sixty
    // seconds.
    const auto whole = static_cast<std::uint64_t>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02u:%02u",
                  static_cast<unsigned long long>(whole / 3600),
                  static_cast<unsigned>(whole / 60 % 60), static_cast<unsigned>(whole % 60));
    return text;
}

double SecondsLeft(const ContentProgress& p, double rate) noexcept {
    // Tested before the rate, so finished work gives 0 even at rate 0, and the unsigned
    // subtraction below cannot wrap.
    if (p.bytesDone >= p.bytesTotal)
        return 0;
    // The negative result stands for an unknown time, which DurationText shows as dashes.
    if (rate <= 0)
        return -1;
    return static_cast<double>(p.bytesTotal - p.bytesDone) / rate;
}

int PercentDone(const ContentProgress& p) noexcept {
    if (p.bytesTotal == 0)
        return 100;
    // Integer division rounds down: 999 of 1000 bytes give 99, so 100 does not appear early.
    return static_cast<int>(p.bytesDone * 100 / p.bytesTotal);
}

std::string TerminalProgressText(const ContentProgress& p, double rate, const char* files,
                                 const char* of) {
    char columns[96];
    std::snprintf(columns, sizeof columns, "%3d%%  %12s  %9s", PercentDone(p),
                  TerminalRateText(rate).c_str(), DurationText(SecondsLeft(p, rate)).c_str());
    return "  " + GroupedNumber(p.bytesDone, ',') + "  " + columns + " (" + files +
           GroupedNumber(p.filesDone, ',') + of + GroupedNumber(p.filesTotal, ',') + ")";
}

std::string StatusProgressText(const ContentProgress& p, double rate) {
    return std::string(Str::ProgressCompared) + SizeText(static_cast<double>(p.bytesDone)) +
           Str::ProgressOf + SizeText(static_cast<double>(p.bytesTotal)) + " (" +
           std::to_string(PercentDone(p)) + "%)  " + Str::ProgressRate + SizeText(rate) +
           Str::ProgressPerSecond + "  " + Str::ProgressLeft + DurationText(SecondsLeft(p, rate));
}
