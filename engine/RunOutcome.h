#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct RunSnapshot;

/// One thing a run could not read: a folder it could not list or search, or a file it could
/// not open or read (special files such as FIFOs, sockets and devices included).
struct UnreadEntry {
    std::string path; ///< The path as the run built it (root + relative folder [+ name]), as bytes.
    int error = 0; ///< The errno of the failure (EACCES, EIO, ...); 0 when there is none to give.
};

/// UnreadEntry::error of a file that is not a regular file (a FIFO, socket or device), which
/// content comparison never opens.
inline constexpr int kUnreadNotRegularFile = -1;
/// UnreadEntry::error of a symbolic link whose target does not exist.
inline constexpr int kUnreadDanglingLink = -2;

/// Why a run failed: it did not run to its end and its results are incomplete.
enum class RunFailure {
    None,        ///< The run completed, or was stopped on request.
    OutOfMemory, ///< Memory ran out while scanning, sorting, comparing or posting.
    Other,       ///< Any other exception in the worker; `detail` says what.
};

/// How a run ended, handed by the worker to its result target just before the end message.
struct RunOutcome {
    std::vector<UnreadEntry> unread; ///< What could not be read, sorted by path, each path once.
    RunFailure failure = RunFailure::None;
    std::string detail; ///< The exception's text for RunFailure::Other, else empty.
    /// Entries of the left (0) and right (1) side that matched only through a counterpart at
    /// another relative path (moved, or a renamed copy), whether the mode reported them or not.
    std::size_t moved[2] = {};
    /// What the run saw, when it completed (neither stopped nor failed) and the engine was asked
    /// to keep it (CCompareEngine::SetKeepSnapshot); null otherwise.
    std::shared_ptr<const RunSnapshot> snapshot;
};

/// A short English reason for an unread entry ("Permission denied", "not a regular file", "the
/// link leads nowhere", ...): the words of the command line. The window words the same codes
/// (UnreadEntry::error) in its own language; every place names an entry by its code alone.
std::string DescribeUnread(const UnreadEntry& entry);
/// A short English reason for a failed run ("out of memory", or the exception's text).
std::string DescribeFailure(const RunOutcome& outcome);
