#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CCompareEngine;

/// The run options that live only in the settings file, section [Compare]: Exclude (patterns
/// separated by ";", as `--exclude` takes them), TimeWindow (seconds, 0 to 2147483647),
/// IgnoreHour (0 or 1), FindRenamed (0 or 1: look for renamed copies by content; it applies
/// only to runs by content with an empty ignore list) and FilesOnly (0 or 1: no folder entries
/// in the results). Missing or empty keys mean no exclusion, 0, 0, 0 and 0.
struct CompareSettings {
    std::vector<std::string> exclusions; ///< Normalized exclusion patterns, in order.
    std::uint32_t timeWindow = 0;        ///< Dates this many seconds apart are equal.
    bool ignoreHour = false;  ///< Dates an hour apart (give or take the window) are equal.
    bool findRenamed = false; ///< Look for renamed copies (CCompareEngine::SetFindRenamed).
    bool filesOnly = false;   ///< Leave folder entries out (CCompareEngine::SetFilesOnly).
};

/// Reads the keys from the settings file (ProfileStore.h). Returns false when one holds a value
/// it cannot use, with `badKey` and `badValue` naming it; `out` then keeps the defaults for
/// that key.
bool ReadCompareSettings(CompareSettings& out, std::string& badKey, std::string& badValue);

/// Reads the keys and hands them to `engine` with SetExclusions, SetTimeTolerance,
/// SetFindRenamed and SetFilesOnly; call it
/// after Configure. A key that cannot be read counts as missing (Start checks them first).
void ApplyCompareSettings(CCompareEngine& engine);

/// Whether [Compare] FilesOnly is on (a value that cannot be read counts as off).
bool ReadFilesOnly();
/// Writes [Compare] FilesOnly as 1 or 0.
void WriteFilesOnly(bool on);
