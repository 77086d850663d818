#pragma once

// Every section and key of the settings file that the program reads or writes. The names are
// what existing files hold: change none of them (the store compares them without regard to
// case, but writes them as spelled here). Keys made at run time have a function that builds
// them from the prefix named here.

#include <string>
#include <string_view>

namespace Ini {

/// The main window's placement and the dialog bar's layout.
namespace Window {
inline constexpr const char* kSection = "Window";
/// Left edge of the window's normal (not maximized) client rectangle, screen pixels.
inline constexpr const char* kLeft = "Left";
/// Top edge of that rectangle.
inline constexpr const char* kTop = "Top";
/// Right edge of that rectangle (left + width).
inline constexpr const char* kRight = "Right";
/// Bottom edge of that rectangle (top + height).
inline constexpr const char* kBottom = "Bottom";
/// Show state: 3 maximized, anything else normal (minimized is written as 1).
inline constexpr const char* kState = "State";
/// Width of the left result list in pixels; half the bar when missing.
inline constexpr const char* kLeftListWidth = "LeftListWidth";
/// Width of the right result list in pixels; half the bar when missing.
inline constexpr const char* kRightListWidth = "RightListWidth";
/// Height of the candidate panel below the lists, in pixels.
inline constexpr const char* kCandidatePanelHeight = "CandidatePanelHeight";
/// 1 when the candidate panel is wanted below the lists, 0 when hidden; 1 when missing.
inline constexpr const char* kCandidatePanel = "CandidatePanel";
} // namespace Window

/// The external comparison program (read only: the user writes it by hand).
namespace CompareTool {
inline constexpr const char* kSection = "windiff";
/// The program's command: its path, optionally followed by words passed before the two files.
inline constexpr const char* kRun = "Run";
} // namespace CompareTool

/// The two pages' inputs, written at every Start.
namespace CompareFiles {
inline constexpr const char* kSection = "Compare files";
/// History prefix of the mask field.
inline constexpr const char* kComboName = "ComboName";
/// History prefix of the folder to check.
inline constexpr const char* kComboCheckFolder = "ComboCheckFolder";
/// History prefix of the folder to search in.
inline constexpr const char* kComboFindFolder = "ComboFindFolder";
/// 1 or 0: include subfolders; 1 when missing.
inline constexpr const char* kCheckSubfolders = "CheckSubfolders";
/// 1: list the files that match, 0: the files that differ; 1 when missing.
inline constexpr const char* kFindEqual = "FindEqual";
/// 1 or 0: compare by content; 1 when missing.
inline constexpr const char* kByContent = "ByContent";
/// 1 or 0: compare by size; 1 when missing.
inline constexpr const char* kBySize = "BySize";
/// 1 or 0: compare by modification date; 1 when missing.
inline constexpr const char* kByDate = "ByDate";
/// 1 or 0: append the results to the log file.
inline constexpr const char* kSaveResults = "SaveResults";
/// Path of the results log.
inline constexpr const char* kLogFileName = "LogFileName";

/// History entry `position` (0 = top of the list) of the field with `prefix`, e.g.
/// "ComboNameItem0"; empty entries are skipped.
inline std::string HistoryItemKey(std::string_view prefix, int position) {
    return std::string(prefix) + "Item" + std::to_string(position);
}
/// Selected history position of the field with `prefix` ("ComboNameSelected"): -1 none, -2 or
/// less (the default) no history stored.
inline std::string HistorySelectedKey(std::string_view prefix) {
    return std::string(prefix) + "Selected";
}
} // namespace CompareFiles

/// The ignore list of content comparison: defined by editing the file, switched in the window.
namespace Ignore {
inline constexpr const char* kSection = "Ignore";
/// Identifiers of the entries separated by commas ("1,2,5"), in list order.
inline constexpr const char* kIgnoreList = "IgnoreList";

/// Name shown for the entry `identifier` (the identifier as written in the list: "Name7").
inline std::string NameKey(std::string_view identifier) {
    return "Name" + std::string(identifier);
}
/// The entry's byte sequence, percent-encoded ("String7").
inline std::string StringKey(std::string_view identifier) {
    return "String" + std::string(identifier);
}
/// 1 or 0: the entry's check ("IsOn7"); read with the identifier as written, written with its
/// numeric value in plain decimal.
inline std::string IsOnKey(std::string_view identifier) {
    return "IsOn" + std::string(identifier);
}
} // namespace Ignore

/// Column widths and order of each result list; both lists use the same keys.
namespace ResultList {
/// Section of the left list (files of the folder to check).
inline constexpr const char* kLeftSection = "Left list";
/// Section of the right list (files of the folder searched in).
inline constexpr const char* kRightSection = "Right list";
/// Width in pixels of column 0-5 (name, folder, size, type, modified, reason).
inline constexpr const char* kColumnWidth[6] = {"ColumnNameWidth",     "ColumnFolderWidth",
                                                "ColumnSizeWidth",     "ColumnTypeWidth",
                                                "ColumnModifiedWidth", "ColumnReasonWidth"};
/// Element 0-5 of the column order: the column shown at that position from the left.
inline constexpr const char* kColumnOrder[6] = {"ColumnNameIndex",     "ColumnFolderIndex",
                                                "ColumnSizeIndex",     "ColumnTypeIndex",
                                                "ColumnModifiedIndex", "ColumnReasonIndex"};
/// 1: the reason column is shown; 0 (the default, when missing) hides it.
inline constexpr const char* kReasonShown = "ColumnReasonShown";
} // namespace ResultList

/// Run options kept only in the file (read only: the user writes them by hand).
namespace Compare {
inline constexpr const char* kSection = "Compare";
/// Exclusion patterns separated by ";", as `--exclude` takes them; none when missing.
inline constexpr const char* kExclude = "Exclude";
/// Seconds within which two dates are equal, 0 to 2147483647; 0 when missing.
inline constexpr const char* kTimeWindow = "TimeWindow";
/// 1: dates a whole hour apart (give or take the window) are equal; 0 when missing.
inline constexpr const char* kIgnoreHour = "IgnoreHour";
/// Threads of a run that scan and compare contents; 0 or less (the default) lets the engine
/// choose.
inline constexpr const char* kThreads = "Threads";
/// 1: a file with no matching counterpart of its name is also looked for among the other
/// side's files of its size, by content (content criterion, no ignore list); 0 when missing.
inline constexpr const char* kFindRenamed = "FindRenamed";
/// 1: folder entries are left out of the results (files inside folders are compared as ever);
/// 0 when missing. Written by the window's "Вид" menu item.
inline constexpr const char* kFilesOnly = "FilesOnly";
} // namespace Compare

/// Results export.
namespace Export {
inline constexpr const char* kSection = "Export";
/// Folder of the last export, where the next save dialog opens.
inline constexpr const char* kFolder = "Folder";
} // namespace Export

} // namespace Ini
