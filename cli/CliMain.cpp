#include "CliMain.h"

#include "CliOptions.h"
#include "CliRun.h"
#include "CliTexts.h"
#include "ExitCodes.h"
#include "StopSignal.h"
#include "platform/RootState.h"

#include "engine/platform/DescriptorLimit.h"
#include "engine/run/RunChecks.h"
#include "report/TerminalQuote.h"

#include <cstdio>
#include <exception>
#include <new>

namespace {

int Fail(const std::string& message, bool usage) {
    std::fprintf(stderr, "pairview-cli: %s%s\n", message.c_str(),
                 usage ? " (see pairview-cli --help)" : "");
    return CliExit::Failure;
}

// Overlapping roots are allowed; the run never counts a file as its own copy, which the user
// is told, since such files then never match.
void WarnOfOverlap(const std::string& checkRoot, const std::string& searchRoot) {
    const RootOverlap overlap = FindRootOverlap(checkRoot, searchRoot);
    if (overlap == RootOverlap::None)
        return;
    std::string check;
    std::string search;
    AppendTerminalQuoted(checkRoot, check);
    AppendTerminalQuoted(searchRoot, search);
    std::string how;
    switch (overlap) {
    case RootOverlap::Same:
        how = check + " and " + search + " are the same folder";
        break;
    case RootOverlap::SearchInsideCheck:
        how = search + " lies inside " + check;
        break;
    case RootOverlap::CheckInsideSearch:
    case RootOverlap::None:
        how = check + " lies inside " + search;
        break;
    }
    std::fprintf(stderr,
                 "pairview-cli: warning: %s: a file reached from both is never its own copy\n",
                 how.c_str());
}

} // namespace

std::string RootFaultText(const RunInputCheck& check) {
    if (check.fault == RunInputFault::NoFolder)
        return CliText::NoFolderGiven;
    // A name that needs quoting is quoted as the results are, so that nothing reaches the
    // terminal raw; others stand in double quotes.
    std::string named;
    if (NeedsTerminalQuoting(check.path))
        AppendTerminalQuoted(check.path, named);
    else
        named = "\"" + check.path + "\"";
    const std::string folder = "folder " + named;
    const RootState state = StateOfRoot(check.path);
    switch (state.kind) {
    case RootState::Kind::Missing:
        return folder + CliText::FolderMissing;
    case RootState::Kind::Folder: // checked as missing a moment ago: a file then, or a race
    case RootState::Kind::NotAFolder:
        return named + CliText::NotAFolder;
    case RootState::Kind::Unreachable:
        break;
    }
    return folder + CliText::FolderUnreachable + state.reason;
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
    WarnOfOverlap(options.checkRoot, options.searchRoot);
    InstallStopSignal();
    // Memory may also run out on this thread, while results are printed or kept: the run then
    // fails as it does when the worker runs out (the run's destructor stops and joins it).
    try {
        CCliRun run(options);
        return run.Run();
    } catch (const std::bad_alloc&) {
        std::fputs("pairview-cli: the run failed: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pairview-cli: the run failed: %s\n", e.what());
    }
    return CliExit::Failure;
}
