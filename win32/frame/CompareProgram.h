#pragma once

#include <string>

// The external comparison program named under "windiff"/"Run", on Windows: found once when the
// frame is created and started with the selected left and right files.

/// The program a "Run" value names (UTF-8), as a path to an existing file, or empty when it
/// names none. The program is the first word of the value: up to its first space, or, when the
/// value begins with a double quote, up to the closing one (a path with spaces, quoted as the
/// system's command lines quote it). A value that is as a whole the path of a file (an unquoted
/// path with spaces) names that file.
std::string FindCompareProgram(const std::string& runValue);

/// `argument` quoted for a command line as the C runtime of the started program reads it back:
/// in double quotes when it holds a blank or a quote (or is empty), inner quotes and the
/// backslashes before them escaped, so that the program gets exactly `argument`.
std::wstring QuoteArgument(const std::wstring& argument);

/// Starts `program` (UTF-8) with the arguments `left` and `right` (UTF-8) without waiting for
/// it; the program's own path is its argument 0. False when it cannot be started.
bool StartCompareProgram(const std::string& program, const std::string& left,
                         const std::string& right);
