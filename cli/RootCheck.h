#pragma once

#include <string>
#include <string_view>

/// The root as the engine and the output use it: runs of '/' collapsed to one, and exactly one
/// trailing '/' ("a//b" and "a/b/" both give "a/b/"; "/" stays "/"). An empty text stays empty.
std::string NormalizeRoot(std::string_view typed);

/// Checks both normalized roots in the window's Start order: neither may be empty, then the
/// folder to check and then the folder to search in must each name an existing folder.
/// Returns true, or false with a one-line message (without newline) in `error`.
bool CheckRoots(const std::string& checkRoot, const std::string& searchRoot, std::string& error);
