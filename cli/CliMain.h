#pragma once

#include "engine/run/RunChecks.h"

#include <string>

/// The whole of pairview-cli: parses the arguments, checks the roots, runs the comparison and
/// prints it. Returns the exit status (ExitCodes.h).
int CliMain(int argc, const char* const* argv);

/// The one-line message for a fault of the roots that CheckRunInputs found: no folder given,
/// a folder that does not exist, a root that is not a folder, or one that cannot be reached.
std::string RootFaultText(const RunInputCheck& check);
