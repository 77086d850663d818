#pragma once

#include "engine/PathSeparator.h"
#include "engine/ResultReason.h"

#include <cstdint>
#include <ctime>
#include <string>

// The texts a result list shows for a record; plain C++ so they can be checked on their own.

/// Size column: whole kilobytes rounded up, then " КБ"; empty for a folder.
std::string FormatSizeText(std::uint64_t size, bool isFolder);
/// Modified column: local time with "%c" in the current LC_TIME locale; empty when the time
/// cannot be converted.
std::string FormatModifiedText(std::time_t modified);
/// Reason column: what decided the entry's verdict, in a few words; empty when not known.
const char* ReasonText(ResultReason reason);
/// Full path of an item: folder + name, with the separator ("/", on Windows "\\") inserted only
/// when folder does not end with one. Inline, for both windows' lists.
inline std::string JoinItemPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == kPathSeparator)
        return folder + name;
    return folder + kPathSeparator + name;
}
/// The Size column's number: whole kilobytes (1024 bytes), rounded up; written so that sizes
/// close to 2^64 do not wrap around to 0. Inline, for both windows' lists.
constexpr std::uint64_t KilobytesRoundedUp(std::uint64_t size) {
    return size / 1024 + (size % 1024 != 0 ? 1 : 0);
}
