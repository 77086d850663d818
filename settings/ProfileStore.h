#pragma once

#include <functional>
#include <string>
#include <string_view>

// <windows.h> defines GetProfileInt, GetProfileString and WriteProfileString as macros for the
// system's own functions: a file that calls the store and includes it must include it first
// (its macros are dropped here) or #undef them after it.
#if defined(_WIN32)
#undef GetProfileInt
#undef GetProfileString
#undef WriteProfileString
#endif

// The settings store: one INI file, read and written key by key with the rules of the Windows
// private-profile functions (section and key names compared without regard to case, every
// value text, a missing file/section/key gives the default, each write reaches the file before
// it returns, unless it belongs to a group of writes). User interface thread only.
//
// Reading, where the Windows functions leave a choice: see ProfileDocument for the form of the
// file. An integer is an optional sign and the digits up to the first other character ("12abc"
// gives 12, "abc" 0), saturating at the int range; an empty value gives the default. A file
// that is not a regular file, is larger than 64 MiB or cannot be read whole reads as missing
// and is never rewritten. The file is parsed once and indexed; it is parsed again only when it
// changes on disk.
//
// Writing: the file is rebuilt in a new file beside it and put in its place in one step, so a
// crash leaves either the old or the new file, never a part; the old file's permissions are
// kept, and a symlink is written through to its target. Only the changed lines differ;
// comments, blank lines and other keys stay byte for byte. A value already stored as given is
// not written again. A write fails, changing nothing, when the file or its folder is
// read-only, when an existing file cannot be read, or when a name or value holds a line break
// (or a name is empty, a section name holds ']', a key holds '=' or starts with ';' or '[').

/// The INI path for an executable: its extension (from the last dot of the last path component)
/// replaced by ".INI", or ".INI" appended when the file name has no dot. A dot that starts the
/// file name marks a hidden file, not an extension (".tool" gives ".tool.INI").
std::string ProfilePathForExecutable(const std::string& exePath);

/// Points the store at an INI file (replacing any previous one, and re-arming the failure
/// report).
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
/// Writes `value`, creating the file, section and key as needed; false when it failed. Inside a
/// ProfileWriteBatch the value is kept in memory until the batch ends; then false means only
/// that the write was refused at once.
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);

/// Whether a write to the settings file can succeed as far as permissions tell: the file is a
/// writable regular file, or it is missing and its folder is writable.
bool ProfileFileIsWritable();
/// Removes the temporary copies that writes killed before their end left beside the settings
/// file (only where the file system has no unnamed temporary files). Called once at start.
void RemoveLeftoverProfileCopies();

/// Called, once per settings file, with its path when a write to it fails for a reason other
/// than a refused name or value (read-only file or folder, unreadable file, full disk).
void SetProfileWriteFailureHandler(std::function<void(const std::string& path)> handler);

/// Groups the writes made during its life into one replacement of the file, made when the
/// outermost group ends (or at Commit). Reads inside the group see its writes.
class ProfileWriteBatch {
public:
    /// Starts a group (groups nest; only the outermost one writes).
    ProfileWriteBatch();
    /// Ends the group, writing its changes when it is the outermost one and Commit was not called.
    ~ProfileWriteBatch();
    ProfileWriteBatch(const ProfileWriteBatch&) = delete;
    ProfileWriteBatch& operator=(const ProfileWriteBatch&) = delete;

    /// Ends the group now; true when every write of it reached the file (an inner group only
    /// tells whether none failed so far).
    bool Commit();

private:
    bool m_open = true;
};

/// Lets the reads made during its life check the file on disk only once, at the first read,
/// instead of at every read: for a burst of reads such as a start-up. Snapshots nest.
class ProfileReadSnapshot {
public:
    /// Starts a snapshot.
    ProfileReadSnapshot();
    /// Ends it; after the outermost one every read checks the file again.
    ~ProfileReadSnapshot();
    ProfileReadSnapshot(const ProfileReadSnapshot&) = delete;
    ProfileReadSnapshot& operator=(const ProfileReadSnapshot&) = delete;
};
