#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

/// What one run of the pairview-cli binary left behind.
struct CliOutcome {
    int status = -1; ///< Exit status, or -1 when it did not exit normally.
    int signal = 0;  ///< The signal that ended it, or 0.
    std::string out; ///< Everything written to stdout.
    std::string err; ///< Everything written to stderr.
};

/// Runs the binary with `args` (argv[1] on), stdout and stderr captured through files in
/// `scratch`; stdin is /dev/null. Waits for it to end.
CliOutcome RunCli(const std::vector<std::string>& args, const std::string& scratch);

/// The same with the binary started through the command `prefix` (such as setpriv and its
/// options), which gets the binary's path and `args` after its own words. When other users
/// cannot reach the binary, a copy in scratch/bin is started instead.
CliOutcome RunCliUnder(const std::vector<std::string>& prefix, const std::vector<std::string>& args,
                       const std::string& scratch);

/// Empty when the tests can run the binary as a user without privileges: they run as another
/// user, or as root with setpriv installed and temp trees that user can reach. Otherwise why not.
std::string WhyNoUnprivilegedRun();

/// The same with stdout written to `outPath` (for example /dev/full), which is not read back.
CliOutcome RunCliTo(const std::vector<std::string>& args, const std::string& outPath,
                    const std::string& scratch);

/// The same with stderr on a pseudo-terminal, so that the program shows its progress there.
CliOutcome RunCliWithTerminal(const std::vector<std::string>& args);

/// The same with stdout on a one-page pipe that is not read until the program has installed
/// its SIGINT handler and been sent SIGINT; output larger than a page keeps it running until then.
CliOutcome RunCliInterrupted(const std::vector<std::string>& args);
