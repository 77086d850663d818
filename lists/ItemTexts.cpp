/*
 * Turns a record's size, time and reason into column texts, using an empty string where there is
 * nothing to show.
 */
#include "lists/ItemTexts.h"

#include "res/InsightStrings.h"
#include "res/Strings.h"

std::string FormatSizeText(std::uint64_t size, bool isFolder) {
    if (isFolder)
        return {};
    // Sizes of 1 and 1024 bytes both give 1, 1025 gives 2, and an empty file gives 0.
    return std::to_string(KilobytesRoundedUp(size)) + Str::KilobyteSuffix;
}

std::string FormatModifiedText(std::time_t modified) {
    std::tm local{};
    if (localtime_r(&modified, &local) == nullptr)
        return {};
    char buffer[256];
    // "%c" is the locale's own date and time; how it writes the year is the locale's choice.
    const std::string format = Str::DateTimeFormat;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // If the text does not fit the buffer, strftime returns 0 and leaves the contents undefined;
    // building the string from the length then gives an empty text.
    const std::size_t length = std::strftime(buffer, sizeof buffer, format.c_str(), &local);
#pragma GCC diagnostic pop
    return std::string(buffer, length);
}

const char* ReasonText(ResultReason reason) {
    switch (reason) {
    case ResultReason::Missing:
        return Str::ReasonMissing;
    case ResultReason::Kind:
        return Str::ReasonKind;
    case ResultReason::Size:
        return Str::ReasonSize;
    case ResultReason::Date:
        return Str::ReasonDate;
    case ResultReason::Content:
        return Str::ReasonContent;
    case ResultReason::Unread:
        return Str::ReasonUnread;
    case ResultReason::Equal:
        return Str::ReasonEqual;
    case ResultReason::Moved:
        return Str::ReasonMoved;
    case ResultReason::Renamed:
        return Str::ReasonRenamed;
    case ResultReason::None:
        break;
    }
    // Reached for None and for values outside the enum, so the result is never null.
    return "";
}
