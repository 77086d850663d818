#pragma once

#include <string>
#include <vector>

/// Starts the program at `program` (a path; no PATH lookup) with `program` as argument 0 and
/// then `arguments`, every one passed as its exact bytes, and does not wait for it. The program
/// runs in a session of its own and is not a child of this process, so it outlives it and is
/// never left behind as a zombie. Returns 0 once the program's image has been started, or the
/// errno of what failed (the forks, or the exec in the new process: ENOENT, EACCES, ...).
int StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments);
