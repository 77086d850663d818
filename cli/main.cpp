// pairview-cli: runs one folder comparison from the command line and prints the results.

#include "CliOptions.h"
#include "CliRun.h"
#include "ExitCodes.h"
#include "RootCheck.h"
#include "StopSignal.h"

#include "engine/DescriptorLimit.h"

#include <cstdio>

namespace {

int Fail(const std::string& message, bool usage) {
    std::fprintf(stderr, "pairview-cli: %s%s\n", message.c_str(),
                 usage ? " (see pairview-cli --help)" : "");
    return CliExit::Failure;
}

} // namespace

int main(int argc, char** argv) {
    // Folders and files are opened relative to their parents: deep trees need descriptors.
    RaiseDescriptorLimit();
    CliOptions options;
    const CliParseResult parsed = ParseCliOptions(argc, argv, options);
    switch (parsed.action) {
    case CliAction::Help:
        std::fputs(CliHelpText().c_str(), stdout);
        return 0;
    case CliAction::Version:
        std::fputs(CliVersionText().c_str(), stdout);
        return 0;
    case CliAction::Error:
        return Fail(parsed.error, true);
    case CliAction::Run:
        break;
    }
    options.checkRoot = NormalizeRoot(options.checkRoot);
    options.searchRoot = NormalizeRoot(options.searchRoot);
    std::string error;
    if (!CheckRoots(options.checkRoot, options.searchRoot, error))
        return Fail(error, false);
    InstallStopSignal();
    CCliRun run(options);
    return run.Run();
}
