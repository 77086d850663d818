#pragma once

#include <string_view>

/// The integer a text begins with, read as the settings file's numbers are: leading blanks
/// (spaces, tabs) skipped, an optional sign, then the decimal digits up to the first other
/// character; 0 without digits ("12abc" is 12, "abc" 0). Values beyond the int range saturate
/// at its limits.
int ParseLeadingInt(std::string_view text);
