#include "lists/ItemTexts.h"

#include "res/InsightStrings.h"
#include "res/Strings.h"

std::string FormatSizeText(std::uint64_t size, bool isFolder) {
    if (isFolder)
        return {};
    // Written so that sizes close to 2^64 do not wrap around to 0.
    const std::uint64_t kilobytes = size / 1024 + (size % 1024 != 0 ? 1 : 0);
    return std::to_string(kilobytes) + Str::KilobyteSuffix;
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
    const std::size_t length = std::strftime(buffer, sizeof buffer, format.c_str(), &local);
#pragma GCC diagnostic pop
    return std::string(buffer, length);
}

std::string JoinItemPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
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
    return "";
}
