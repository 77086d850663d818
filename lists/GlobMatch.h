#pragma once

#include <string_view>

/// True if `name` matches the shell glob `pattern` (*, ?, [set] with ranges and a leading '!'
/// or '^'), with the Latin letters compared without regard to case. Bytes, no locale.
bool GlobMatchesCaseless(std::string_view pattern, std::string_view name) noexcept;
