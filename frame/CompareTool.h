#pragma once

#include <string>

/// The external comparison program from a "Run" value: the text before its first space (a space
/// in the first place cuts nothing), kept only when it names an existing regular file; empty
/// otherwise, which keeps Compare disabled.
std::string CompareToolFromRunValue(const std::string& runValue);

/// The external comparison program named under "windiff"/"Run" of the INI file, checked as
/// CompareToolFromRunValue does. A relative path is made absolute against the current folder
/// now, so that the program checked is the one started later (and never one found in PATH).
std::string ReadCompareTool();
