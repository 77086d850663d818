#pragma once

#include <string>
#include <string_view>

// The settings store: one INI file beside the executable, read and written key by key with the
// rules of the Windows private-profile functions (section and key names compared without regard
// to case, every value text, a missing file/section/key gives the default, each write reaches
// the file before it returns). User interface thread only.

/// The INI path for an executable: its extension (from the last dot of the last path component)
/// replaced by ".INI", or ".INI" appended when the file name has no dot.
std::string ProfilePathForExecutable(const std::string& exePath);

/// Points the store at an INI file (replacing any previous one).
void SetProfileFileName(const std::string& path);
/// The INI file the store works on; empty before SetProfileFileName.
const std::string& GetProfileFileName();

/// The stored integer, or `defaultValue` when the file, the section or the key is missing.
int GetProfileInt(std::string_view section, std::string_view key, int defaultValue);
/// The stored text, or `defaultValue` when the file, the section or the key is missing.
std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue = {});
/// Writes the decimal text of `value`; false when the file could not be written.
bool WriteProfileInt(std::string_view section, std::string_view key, int value);
/// Writes `value`, creating the file, section and key as needed; false when it failed.
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);
