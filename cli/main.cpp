// pairview-cli: runs one folder comparison from the command line and prints the results.

#include "CliOptions.h"
#include "CliRun.h"
#include "ExitCodes.h"
#include "StopSignal.h"
#include "platform/Console.h"

#include "engine/platform/DescriptorLimit.h"
#include "engine/run/RunChecks.h"
#include "res/Strings.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& message, bool usage) {
    std::fprintf(stderr, "pairview-cli: %s%s\n", message.c_str(),
                 usage ? " (see pairview-cli --help)" : "");
    return CliExit::Failure;
}

// The message for a fault of the roots, as the window shows it.
std::string RootFaultText(const RunInputCheck& check) {
    if (check.fault == RunInputFault::NoFolder)
        return Str::NoFolderGiven;
    // The string table's text has one "%s" for the folder.
    std::string text = Str::FolderMissing;
    const std::size_t slot = text.find("%s");
    if (slot != std::string::npos)
        text.replace(slot, 2, check.path);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    // Folders and files are opened relative to their parents: deep trees need descriptors.
    RaiseDescriptorLimit();
    PrepareStandardStreams();
    // The arguments as UTF-8 on every system (Windows passes the ANSI code page's in argv).
    std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    CliOptions options;
    const CliParseResult parsed =
        ParseCliOptions(static_cast<int>(arguments.size()), pointers.data(), options);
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
