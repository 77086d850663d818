#pragma once

#include "engine/compare/CompareEngine.h"
#include "engine/run/ResultQueue.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

/// The options of one run, with the defaults most tests use.
struct RunOptions {
    bool matchMode = true;
    bool byContent = false;
    bool bySize = false;
    bool byDate = false;
    bool withSubfolders = true;
    std::string mask = "*.*";
    std::vector<std::string> ignore; ///< ignore sequences as raw bytes
    bool findRenamed = false;        ///< CCompareEngine::SetFindRenamed
    DateTolerance dateTolerance;     ///< CCompareEngine::SetTimeTolerance
};

/// Resets and configures `engine` for a run over the two roots.
void ConfigureEngine(CCompareEngine& engine, const RunOptions& options,
                     const std::string& checkRoot, const std::string& searchRoot);

/// Builds an ignore sequence from raw bytes.
IgnoreSequence MakeSequence(const std::string& bytes, int id = 0);

/// Whether the system has FIFOs (special files the engine must never open); Windows has none.
#if defined(_WIN32)
inline constexpr bool kSystemHasFifos = false;
#else
inline constexpr bool kSystemHasFifos = true;
#endif

class TempTree;

/// An entry of a temp tree that the engine lists but can never read, made the way the system
/// has one: a FIFO on Linux (a special file: "not a regular file"), on Windows a file this
/// process holds open without sharing (a sharing violation), the common case of a file another
/// program has open. It stays unreadable while the object lives; it must not outlive its tree.
class UnreadableEntry {
public:
    UnreadableEntry(const TempTree& tree, const std::string& rel);
    ~UnreadableEntry();
    UnreadableEntry(const UnreadableEntry&) = delete;
    UnreadableEntry& operator=(const UnreadableEntry&) = delete;

    /// What UnreadReason says of the entry when the engine notes it.
    static std::string Reason();

private:
    struct Hold;
    std::unique_ptr<Hold> hold;
};

/// "folder/name" of a record (with '/' between names on every system), with a trailing '/' when it
/// is a folder.
std::string Describe(const FileRecord& record);
/// `path` with each '/' turned into the system's separator, as the engine builds paths.
std::string Native(std::string path);
/// Names equal with Latin A-Z folded, written apart from the engine's name order (through the C
/// library's tolower in the "C" locale), for the tests' brute-force references.
bool ReferenceNamesEqual(const std::string& a, const std::string& b);

/// Runs Begin and the scanning Steps until both scans are complete (state no longer 1 or 2).
/// The arrays are then sorted and still in the engine.
void ScanOnly(CCompareEngine& engine);

/// Described entries of one array, sorted by description (independent of the name order).
std::vector<std::string> Listing(const std::vector<FileRecord>& files);
/// The same for an engine's array.
std::vector<std::string> Listing(const CEntryTable& files);
/// Copies of every entry of an engine's array, in its order.
std::vector<FileRecord> AsRecords(const CEntryTable& files);
/// Why an unread entry could not be read: the system's text of its error, or "not a regular
/// file".
std::string UnreadReason(const UnreadEntry& entry);

/// One reported entry: 'L' or 'R' and Describe() of the record.
struct Reported {
    char side;
    std::string entry;
    bool operator==(const Reported&) const = default;
};

/// Readable test output: "L:sub/name".
inline void PrintTo(const Reported& r, std::ostream* os) {
    *os << r.side << ':' << r.entry;
}

/// Drives a whole run on this thread (Begin, Step until Idle or StopRequested, Reset) and
/// returns what it reported, in order; when `unread` is given, it receives what the run could
/// not read (taken before the final Reset).
std::vector<Reported> RunSteps(CCompareEngine& engine, std::vector<UnreadEntry>* unread = nullptr);

/// Runs `body` without root's privileges (in a child process as "nobody" when the tests run as
/// root) and returns what it returned. Returns "<no-unprivileged-user>" when that is not possible.
std::string RunUnprivileged(const std::function<std::string()>& body);
/// Runs `body` in a forked child and returns what it returned; `exited` (when given) tells
/// whether the child ended normally rather than by a signal.
std::string RunInChild(const std::function<std::string()>& body, bool* exited = nullptr);

/// A whole run on a worker thread that keeps its snapshot: its results in order and its outcome.
struct CompletedRun {
    std::vector<ResultItem> results; ///< Every result, the end message left out.
    RunOutcome outcome;              ///< With the snapshot when the run completed.
};

/// Configures `engine` (keeping snapshots), runs CompareThreadProc on a worker thread and
/// collects everything it posted.
CompletedRun RunKeepingSnapshot(CCompareEngine& engine, const RunOptions& options,
                                const std::string& checkRoot, const std::string& searchRoot);
