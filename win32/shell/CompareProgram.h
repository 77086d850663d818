#pragma once

#include <string>

/// The external comparison program of the settings file ("windiff"/"Run"): the program and the
/// words written after it, which go before the two files.
struct CompareProgram {
    std::wstring program; ///< an existing file; empty: none is set or it cannot be found
    std::wstring words;   ///< the rest of the command as written (may be empty)
};

/// Reads "Run" as a command line of the system's rules: its first word names the program when
/// that is an existing file; else the whole value, when that is one (a path with blanks written
/// without quotes). Otherwise the program is empty.
CompareProgram CompareProgramFromRunValue(const std::wstring& runValue);
/// The program of the settings file, read once, at the first call.
const CompareProgram& ConfiguredCompareProgram();
/// Starts `program` with its words, then `left` and `right` (UTF-8 paths) as two more
/// arguments, without waiting for it; true when it started.
bool StartCompareProgram(const CompareProgram& program, const std::string& left,
                         const std::string& right);
