#pragma once

#include <string>

// What tests that drop root's privileges need: a user without them can only work on what it can
// reach. Running as root, such tests run their part as "nobody" (user and group 65534).

/// The user and group id the tests drop to.
inline constexpr unsigned kUnprivilegedId = 65534;

/// Empty when a user without privileges can reach `path`: every folder from the top down to it
/// (and `path` itself, when it is a folder) lets others search it. Otherwise why not.
std::string WhyOthersCannotReach(const std::string& path);

/// The same for the folder TempTree builds its trees in ($TMPDIR, else /tmp).
std::string WhyOthersCannotReachTempTrees();

/// `program` as a user without privileges can start it: the program itself when that user can
/// reach it, else a copy made in `folder` (created as needed; it must be reachable). Throws
/// std::runtime_error when no copy can be made.
std::string ProgramOthersCanRun(const std::string& program, const std::string& folder);
