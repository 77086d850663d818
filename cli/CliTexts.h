#pragma once

// pairview-cli's own texts. The command line speaks English throughout, whatever the locale;
// the window keeps its Russian texts (res/Strings.h).
namespace CliText {

/// The progress line while both trees are listed, before the count and a row of dots.
inline constexpr const char* Scanning = "Listing files: found";
/// The progress line once results come, before their count.
inline constexpr const char* Reported = "Files reported: ";
/// The progress line while contents are compared: before the files compared, and between
/// them and the files to compare.
inline constexpr const char* ComparedFiles = "files: ";
inline constexpr const char* ComparedOf = " of ";
/// The progress line after Ctrl+C.
inline constexpr const char* Stopping = "Stopping the comparison, please wait...";
/// A root given as an empty text.
inline constexpr const char* NoFolderGiven = "no folder given: both folders must be named";
/// A root that does not exist, after the quoted folder.
inline constexpr const char* FolderMissing = " does not exist";
/// A root that exists but is not a folder (a file, a device), after the quoted folder.
inline constexpr const char* NotAFolder = " is not a folder";
/// A root that cannot be looked at, after the quoted folder and before the system's reason.
inline constexpr const char* FolderUnreachable = " cannot be reached: ";

} // namespace CliText
