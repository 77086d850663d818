#pragma once

/// Exit status of pairview-cli.
namespace CliExit {
inline constexpr int NothingReported = 0;   ///< The run ended and reported no entry.
inline constexpr int SomethingReported = 1; ///< The run ended and reported at least one entry.
/// Usage error, bad --ignore value, missing root, write error, something that could not be read,
/// or a failed run.
inline constexpr int Failure = 2;
inline constexpr int Interrupted = 130; ///< Stopped by SIGINT (128 + 2), after printing what came.
} // namespace CliExit
