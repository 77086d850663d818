#pragma once

#include <string>

/// The external comparison program from a "Run" value: the text before its first space (a space
/// in the first place cuts nothing), kept only when it names an existing regular file; empty
/// otherwise, which keeps Compare disabled.
std::string CompareToolFromRunValue(const std::string& runValue);

/// The external comparison program named under "windiff"/"Run" of the INI file, checked as
/// CompareToolFromRunValue does.
std::string ReadCompareTool();
