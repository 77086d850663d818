#pragma once

#include <string>
#include <string_view>

// The settings store: one INI file beside the executable, read and written key by key with the
// rules of the Windows private-profile functions (section and key names compared without regard
// to case, every value text, a missing file/section/key gives the default, each write reaches
// the file before it returns). User interface thread only.
//
// Reading, where the Windows functions leave a choice:
// - lines end in LF or CR LF; "[name]" opens a section; "key=value" holds a value, split at the
//   first '='; blanks (space, tab) around names and around the value are dropped, the value is
//   otherwise kept as it is (no quoting, no escapes);
// - a line whose first non-blank character is ';' is a comment; lines before the first section
//   and lines of any other form are ignored, and kept;
// - the first of duplicate sections and the first of duplicate keys in it win;
// - an integer is an optional sign and the digits up to the first other character ("12abc"
//   gives 12, "abc" 0), saturating at the int range; an empty value gives the default;
// - a file that is not a regular file or is larger than 64 MiB reads as missing.
//
// Writing: the file is rebuilt in a new file beside it (created exclusively, synced) and
// renamed over the old one, so a crash leaves either the old or the new file, never a part;
// the old file's permissions are kept, and a symlink is written through to its target. Only
// the changed line differs; comments, blank lines and other keys stay byte for byte. A value
// already stored as given is not written again. A write fails, changing nothing, when the file
// or its folder is read-only, when an existing file cannot be read, or when a name or value
// holds a line break (or a name is empty, a section name holds ']', a key holds '=' or starts
// with ';' or '[').

/// The INI path for an executable: its extension (from the last dot of the last path component)
/// replaced by ".INI", or ".INI" appended when the file name has no dot. A dot that starts the
/// file name marks a hidden file, not an extension (".tool" gives ".tool.INI").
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
