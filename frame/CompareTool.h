#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The external comparison program named under "windiff"/"Run" and the words given after it.
struct CompareCommand {
    std::string program;            ///< absolute path of an executable file; empty: none usable
    std::vector<std::string> words; ///< the words after the program, "%1" and "%2" kept as such
};

/// Reads a "Run" value as a command line (split as SplitCommandLine does, never by a shell)
/// whose first word names the program (found as FindProgram does, in `searchPath` for a bare
/// name, from `currentFolder` for a relative path). A value that names no program that way but
/// is as a whole the path of one (an unquoted path with spaces) is that program, with no words.
/// The program is empty when neither names an executable file, which keeps Compare disabled.
CompareCommand CompareCommandFromRunValue(const std::string& runValue, std::string_view searchPath,
                                          const std::string& currentFolder);

/// Why a "Run" value gives no program (CompareCommandFromRunValue leaves it empty).
enum class CompareToolProblem {
    None,            ///< the value names a program that can be started
    NotSet,          ///< the value is empty or blank
    Unparsed,        ///< an unclosed quote, or a backslash at the very end
    NotInSearchPath, ///< a bare name that no folder of the search path holds
    Missing,         ///< a path to nothing (or to something that cannot be reached)
    Folder,          ///< a path to a folder
    NotExecutable,   ///< a file that may not be executed, or not a regular file
};

/// What a "Run" value names as its program and why that cannot be started.
struct CompareToolDiagnosis {
    std::string named; ///< the program as the value writes it (the whole value if unparsed)
    CompareToolProblem problem = CompareToolProblem::None;
    int error = 0; ///< for Missing: the error number of the lookup (ENOENT, EACCES, ...)
};

/// Why `runValue` names no program that CompareCommandFromRunValue finds with the same
/// `searchPath` and `currentFolder`; problem None when it does name one.
CompareToolDiagnosis DiagnoseRunValue(const std::string& runValue, std::string_view searchPath,
                                      const std::string& currentFolder);

/// The reason of a diagnosis as the window says it, in Russian (UTF-8), lower case and without
/// a final stop; empty for None.
std::string CompareToolProblemText(const CompareToolDiagnosis& diagnosis);

/// The text under "windiff"/"Run" of the INI file.
std::string ReadCompareRunValue();

/// CompareCommandFromRunValue with the PATH of the environment and the current folder now.
CompareCommand CompareCommandNow(const std::string& runValue);

/// DiagnoseRunValue with the PATH of the environment and the current folder now.
CompareToolDiagnosis DiagnoseRunValueNow(const std::string& runValue);

/// The command under "windiff"/"Run" of the INI file, read as CompareCommandFromRunValue does
/// with the PATH of the environment and the current folder now, so that the program checked is
/// the one started later.
CompareCommand ReadCompareCommand();
