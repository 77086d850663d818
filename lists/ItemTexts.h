#pragma once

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
/// Full path of an item: folder + name, with "/" inserted only when folder does not end with one.
std::string JoinItemPath(const std::string& folder, const std::string& name);
