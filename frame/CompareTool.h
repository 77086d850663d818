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

/// The command under "windiff"/"Run" of the INI file, read as CompareCommandFromRunValue does
/// with the PATH of the environment and the current folder now, so that the program checked is
/// the one started later.
CompareCommand ReadCompareCommand();
