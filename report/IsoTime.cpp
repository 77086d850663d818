/*
 * Formats a time stamp from the local calendar fields and UTC offset that ToLocalTime supplies, or
 * returns an empty string.
 */
#include "IsoTime.h"

#include "report/platform/LocalTime.h"

#include <cstdio>
#include <cstdlib>

std::string FormatIsoTime(std::time_t time) {
    LocalTime shown;
    if (!ToLocalTime(time, shown))
        return {};
    const std::tm& local = shown.fields;
    const long year = static_cast<long>(local.tm_year) + 1900;
    if (year < 0 || year > 9999)
        return {};
    const long offset = shown.offsetSeconds;
    // The sign is printed apart from the digits: -12600 seconds give 210 minutes, hence "-03:30".
    const long minutes = std::labs(offset) / 60;
    char text[96];
    std::snprintf(text, sizeof text, "%04ld-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", year,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}
