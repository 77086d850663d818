#include "CliMain.h"

#include "CliOptions.h"
#include "CliRun.h"
#include "ExitCodes.h"
#include "StopSignal.h"

#include "engine/platform/DescriptorLimit.h"
#include "res/Strings.h"

#include <cstdio>

namespace {

int Fail(const std::string& message, bool usage) {
    std::fprintf(stderr, "pairview-cli: %s%s\n", message.c_str(),
                 usage ? " (see pairview-cli --help)" : "");
    return CliExit::Failure;
}

} // namespace

std::string RootFaultText(const RunInputCheck& check) {
    if (check.fault == RunInputFault::NoFolder)
        return Str::NoFolderGiven;
    // The string table's text has one "%s" for the folder.
    const std::string text = Str::FolderMissing;
    const std::size_t slot = text.find("%s");
    if (slot == std::string::npos)
        return text;
    return text.substr(0, slot) + check.path + text.substr(slot + 2);
}

int CliMain(int argc, const char* const* argv) {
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
    // The roots are taken as the window takes them: as typed, with one '/' appended.
    const RunInputCheck check = CheckRunInputs(options.checkRoot, options.searchRoot, {});
    if (check.fault != RunInputFault::None)
        return Fail(RootFaultText(check), false);
    InstallStopSignal();
    CCliRun run(options);
    return run.Run();
}
