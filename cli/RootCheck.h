#pragma once

#include <string>
#include <string_view>

/// The root as the engine and the output use it: runs of '/' collapsed to one, and exactly one
/// trailing '/' ("a//b" and "a/b/" both give "a/b/"; "/" stays "/"). An empty text stays empty.
std::string NormalizeRoot(std::string_view typed);

/// Checks a normalized root as the window's Start does: it must be given and name an existing
/// folder. Returns true, or false with a one-line message (without newline) in `error`.
bool CheckRoot(const std::string& root, std::string& error);
