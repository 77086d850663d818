#pragma once

#include "engine/ContentProgress.h"
#include "engine/DateTolerance.h"
#include "engine/EngineState.h"
#include "engine/EntryTable.h"
#include "engine/ExcludeRules.h"
#include "engine/FileRecord.h"
#include "engine/IgnoreSequence.h"
#include "engine/RunOutcome.h"
#include "engine/RunSnapshot.h"
#include "engine/UnreadList.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/scan/ScanPlan.h"

class CMaskList;
class CRenamedCopies;
class CReaderPool;
class CScanPool;
class CScanWalker;
struct PairingInputs;
struct ScanSide;

/// One comparison run: scans both trees, pairs entries by name and decides each entry by date,
/// size and content. Every call does a small bounded piece of work so that stop requests and
/// progress stay responsive.
///
/// Threads: Reset and Configure run on the user interface thread while no worker exists;
/// Begin, Step and the final Reset run on the worker thread. While a worker runs, the user
/// interface thread only reads `state`, calls RequestStop / WaitUntilNotStopping and
/// GetFoundCount. No locks are taken there: `state` and the found counts are atomic, and every
/// state change the engine makes of its own accord is a compare-and-set that leaves
/// StopRequested in place. Only Reset leaves StopRequested. During pairing, the engine's own
/// reader threads (SetThreads) read the sorted arrays and the options, which nothing changes
/// then, and hand each group's verdicts to the worker under the pool's lock; Reset joins them
/// before it releases anything.
///
/// Scanning: with one thread (SetThreads(1), or too few free descriptors) the worker scans the
/// folder to check, then the folder searched in, one directory entry per Step, as a walk that
/// lists each folder once (state 1, then 2). With more, Begin starts a pool of scan threads
/// that walks both sides at once, large folders' subtrees on several threads; each Step then
/// waits briefly for the pool, the state stays 1 until the folder to check is complete and is
/// 2 while only the other side is left. Either way both arrays hold the same entries in the
/// same order, that of the one-thread walk, sorted by name with ties in walk order. The found
/// counts grow while the pool scans. The pool's threads touch the arrays only until their side
/// is complete, which the worker learns under the pool's lock; Reset joins them.
///
/// Folders are opened relative to their parent's handle, never by a full path, so any depth
/// the file system allows is scanned; pending folders hold no handle (CScanWalker).
///
/// Ownership: the engine owns its arrays, its copy of the ignore list, its scan walkers and
/// pool. The arrays hold entries compactly (CEntryTable); the record a pointer from Step
/// points to is made from them for that Step and stays valid only until the next Step or
/// Reset. The caller copies what it keeps at once (the worker posts heap copies).
///
/// Roots: each root is used exactly as typed, with one separator ('/', on Windows '\\')
/// appended when it does not end with one, and is never canonicalised. Child paths are built by
/// appending to it, so an entry's `folder` is its path relative to the root whatever form the root
/// was typed in ("..", ".", doubled separators, relative), and root + folder + name is always the
/// entry's path (one deeper than the system's path limit is reached through its parents'
/// descriptors instead). An empty root stays empty and gives an empty side (it is not taken as
/// "/"). Paths are UTF-8 (on Windows WTF-8, so that a name holding an unpaired surrogate keeps it).
///
/// Links (on Windows every reparse point, junctions included): a symbolic link is recorded as what
/// it points to (a dangling link as a file with the link's own data); a link to a folder is
/// recorded as a folder but never entered, so loops and trees seen twice cannot occur. FIFOs,
/// sockets and devices are recorded as files and never opened by content comparison (they count as
/// files that cannot be read).
///
/// Content: the contents of each name group are judged by a pool of reader threads ahead of the
/// pairing position (ReaderPool.h); results still come only from Step, in name order, and are
/// the same whatever the number of readers. A file that cannot be opened or read (special files
/// included) fails the content criterion and is noted (NoteUnread). Files are opened relative
/// to their folder's descriptor, never by a full path, so any depth works.
///
/// Unreadable: a folder that cannot be opened or listed, or whose entries cannot be stat'ed
/// (listable but not searchable), and an entry whose stat fails, are noted (NoteUnread) and
/// left out; a folder or entry removed while the scan runs is left out silently, and so is a
/// root that does not exist.
///
/// Stops: a stop request is honoured at the start of every Step, when a side starts, between
/// the folders read in one Step (a folder without a match gives way to its subfolders at once),
/// by every scan thread between entries, and between the blocks and files of every reader (a
/// waiting Step sees it within 10 ms); a Step during which a stop was requested reports nothing.
/// Reset joins the scan threads and the readers.
class CCompareEngine {
public:
    /// Leaves the engine exactly as Reset does.
    CCompareEngine();
    /// Stops and joins the scan threads; releases the arrays, the ignore list and any open folders.
    ~CCompareEngine();
    CCompareEngine(const CCompareEngine&) = delete;
    CCompareEngine& operator=(const CCompareEngine&) = delete;

    /// User interface thread before a run (no worker exists), or the worker as its last act:
    /// returns to Idle with no data. Stops and joins the scan threads first, then releases the
    /// arrays (pointers from Step become invalid), the ignore list, the open folders and the
    /// content blocks; `state` is set to Idle last
    /// and waiters of WaitUntilNotStopping are woken.
    void Reset();
    /// User interface thread, engine Idle, no worker: stores the options of one run; does not
    /// change `state`. An empty mask means "*.*"; each non-empty root gets one separator appended
    /// unless it ends with one. The ignore list is copied (the caller keeps its array),
    /// sequences whose length is not 1 to kMaxIgnoreSequenceLength are dropped, and the copy is
    /// sorted shortest first.
    void Configure(bool matchMode, bool byContent, bool bySize, bool byDate, bool withSubfolders,
                   const std::string& mask, const std::string& checkRoot,
                   const std::string& searchRoot, const std::vector<IgnoreSequence>& ignoreList);
    /// Worker thread, once before its first Step: starts scanning (state 1, or 2 when only the
    /// folder searched in has something to scan), or resets the engine (state 0) when neither
    /// root has anything to scan (what it could not read stays noted for TakeUnread). With
    /// more than one scan thread it lists both roots and starts
    /// the scan pool. A stop requested meanwhile leaves state 4.
    void Begin();
    /// Worker thread: one unit of work: one directory entry while scanning on one thread, a
    /// short wait for the scan threads otherwise (states 1 and 2, always returns 0), one decided
    /// entry while pairing (state 3). Returns 1 when it produced
    /// a result: exactly one of *left / *right then points at a copy of an entry of the engine's
    /// arrays (owned by the engine, valid until the next Step or Reset), the other is null. Returns
    /// 0 otherwise, with both null. Either out-parameter may be null. In state 4 it returns 0 at
    /// once; an entry decided while a stop was requested is not reported. When the last entry
    /// has been handed out, the state becomes 0.
    int Step(const FileRecord** left, const FileRecord** right);
    /// Any thread: number of entries recorded so far on both sides (scanning progress); 0
    /// after Reset.
    std::size_t GetFoundCount() const noexcept;

    /// Any thread: how far content comparison got (ContentProgress.h); all 0 while scanning,
    /// in runs without content comparison, and after Reset.
    ContentProgress GetContentProgress() const noexcept { return contentCounters.Now(); }

    /// User interface thread: changes `state` from 1, 2 or 3 to StopRequested in one
    /// compare-and-set. Returns true when a stop was requested (the worker will answer by
    /// posting its end message and resetting the engine); false when the state was already
    /// Idle or StopRequested, and nothing is to be awaited.
    bool RequestStop() noexcept;
    /// User interface thread: blocks, without a time limit and without dispatching anything,
    /// until `state` is no longer StopRequested (the worker's final Reset).
    void WaitUntilNotStopping() const noexcept;

    /// Number of reader threads for content comparison and scanning; 0 (the default) means the
    /// engine's own choice: DefaultThreadCount read what memory holds, and as many of them
    /// read from the disks at once as the throughput measured during the run says pays
    /// (ReaderPool.h); as many walk the trees, of which as many walk at once as walk the most
    /// entries per second (CScanPace). A number given here is used for both, all of them at
    /// once. Call only while no worker runs; kept across Reset.
    void SetThreads(unsigned count) noexcept { threads = count; }
    /// The value given to SetThreads.
    unsigned GetThreads() const noexcept { return threads; }

    /// User interface thread, after Configure: entries both scans leave out (CExcludeRules
    /// gives the pattern syntax). Reset clears them.
    void SetExclusions(const std::vector<std::string>& patterns) {
        exclusions = CExcludeRules(patterns);
    }
    /// User interface thread, after Configure: how far apart two dates may be and still pass the
    /// date criterion (DateTolerance.h). Reset returns to exact equality.
    void SetTimeTolerance(std::uint32_t seconds, bool ignoreHour) noexcept {
        dateTolerance = DateTolerance{seconds, ignoreHour};
    }
    /// User interface thread, after Configure: whether a file with no counterpart of its name
    /// that passes is also looked for among the other side's files of its size, by content
    /// (CRenamedCopies). Applies only to runs that compare content with an empty ignore list;
    /// ignored otherwise. Reset turns it off.
    void SetFindRenamed(bool find) noexcept { findRenamed = find; }
    /// Whether this run looks for renamed copies: asked for, by content, no ignore list.
    bool FindsRenamed() const noexcept { return findRenamed && byContent && ignoreList.empty(); }
    /// User interface thread, after Configure: whether folder entries are left out of the
    /// results (files inside folders are scanned and judged as ever). Reset turns it off.
    void SetFilesOnly(bool only) noexcept { filesOnly = only; }
    /// Worker thread, at the end of a run: how many entries of the left (0) and right (1)
    /// side matched only through a counterpart at another relative path (IsMove), whether the
    /// run's mode reported them or not.
    std::size_t MovedCount(int side) const noexcept { return moved[side]; }
    /// Whether a run that completes leaves its snapshot in its outcome (RunOutcome::snapshot);
    /// off by default, since the snapshot keeps both arrays alive after the run. Call only
    /// while no worker runs; kept across Reset.
    void SetKeepSnapshot(bool keep) noexcept { keepSnapshot = keep; }
    /// The value given to SetKeepSnapshot.
    bool GetKeepSnapshot() const noexcept { return keepSnapshot; }
    /// Worker thread, at the end of a completed run (before its final Reset): moves both sorted
    /// arrays and the run's options into a snapshot. The arrays are empty afterwards; pointers
    /// from Step become invalid.
    std::shared_ptr<const RunSnapshot> TakeSnapshot();

    /// Bytes per block of content comparison (the default is the fastest measured). Tests set
    /// small values; a value below the longest ignore sequence of the run is raised to it.
    /// Call only while no worker runs.
    void SetBlockSize(std::size_t bytes);
    /// The default block size of content comparison: two 64 KiB blocks stay in the processor's
    /// cache; larger blocks measured slower on files in the page cache, smaller ones cost calls.
    static constexpr std::size_t kDefaultBlockSize = 64 * 1024;

    /// How much of the files of a name group compared pair by pair (with an ignore list) is
    /// kept in memory: the leading `perFile` bytes of each file, at most `perRun` bytes for all
    /// readers together (each reader keeps an equal share; a group too large for one share is
    /// split into parts that fit). Verdicts do not depend on it; tests set small values. Call
    /// only while no worker runs; kept across Reset.
    void SetKeptContents(std::size_t perFile, std::size_t perRun) noexcept {
        keptPerFile = perFile;
        keptPerRun = perRun;
    }
    /// The default per file: most source files fit whole, and a difference shows early.
    static constexpr std::size_t kDefaultKeptPerFile = 64 * 1024;
    /// The default per run.
    static constexpr std::size_t kDefaultKeptPerRun = std::size_t{256} << 20;

    /// Any thread while no run uses the engine (tests): compares the contents of two files,
    /// given by their paths, with the configured ignore list and block size. Returns true when
    /// they count as equal. Sets `unreadable` (and returns false) when either cannot be opened
    /// as a regular file or a read fails. Returns false without `unreadable` when a stop was
    /// requested meanwhile.
    bool CompareContent(const std::string& leftPath, const std::string& rightPath,
                        bool& unreadable);

    /// Any thread of the run: notes a path the run could not read (a folder it could not list
    /// or search, a file it could not open or read) with its system error. Thread-safe.
    void NoteUnread(std::string path, int error);
    /// Worker thread, at the end of a run (before its final Reset): takes what could not be
    /// read, sorted by path, each path once. Reset drops what was not taken.
    std::vector<UnreadEntry> TakeUnread();

    // --- State of the run. Public like the plain record it is; other code reads only `state`.
    std::atomic<int> state{Idle};
    bool matchMode = false;
    bool byContent = false;
    bool bySize = false;
    bool byDate = false;
    bool withSubfolders = false;
    std::string mask;
    std::string checkRoot;
    std::string searchRoot;
    CEntryTable leftFiles;  ///< entries of the folder to check, sorted by name once scanned
    CEntryTable rightFiles; ///< entries of the folder searched in, sorted the same way
    std::int32_t leftPos = 0;
    std::int32_t rightPos = 0;
    std::int32_t leftGroup = -1;
    std::int32_t rightGroup = -1;
    std::vector<IgnoreSequence> ignoreList;
    std::uint32_t maxIgnoreLength = 0;

private:
    /// One pairing step's outcome: an entry of one side and whether to report it.
    struct PairResult {
        int side = 0;            // kLeftSide or kRightSide
        std::int32_t index = -1; // index into that side's array
        bool report = false;
        ResultReason reason = ResultReason::None;
    };

    bool ChangeStateUnlessStopped(int to) noexcept;
    bool StopRequestedNow() const noexcept;

    // Scanning (EngineScan.cpp).
    void StopScan() noexcept;
    void ResetKeepingUnread();
    bool OpenSide(int side);
    bool StartSide(int side);
    void BeginParallel();
    int StepScan(int side);
    int StepScanParallel();
    void SortFiles();

    // Renamed copies (EngineRenamed.cpp).
    bool FoundRenamed(int side, std::int32_t index);

    // Pairing (EnginePairing.cpp).
    int StepPairing(const FileRecord** left, const FileRecord** right);
    PairResult NextPair();
    PairResult TakeSingle(int side);
    PairResult LeftPassStep();
    PairResult RightPassStep();
    void FinishGroup();
    bool ComparePair(std::int32_t leftIndex, std::int32_t rightIndex) const;
    PairResult Decided(int side, std::int32_t index, bool foundByName);
    void MarkUnreadFolders();

    // Reasons of the verdicts (EngineReasons.cpp).
    ResultReason MatchReason(int side, std::int32_t index) const;
    ResultReason DifferReason(int side, std::int32_t index);
    bool NotedUnread(int side, std::int32_t index);

    // Content comparison on the reader pool (EngineReaders.cpp).
    void StartReaders();
    PairingInputs MakePairingInputs();
    bool AwaitGroup();
    void StopReaders() noexcept;

    std::unique_ptr<CMaskList> wildcard;    // `mask`, decoded once per run
    CExcludeRules exclusions;               // SetExclusions
    DateTolerance dateTolerance;            // SetTimeTolerance
    ScanPlan scanPlan;                      // threads and descriptors of this run's scan
    std::unique_ptr<ScanSide> scanSides[2]; // the roots being scanned, left and right
    std::unique_ptr<CScanWalker> walker;    // the side being scanned on the worker (one thread)
    std::unique_ptr<CScanPool> scanPool;    // the scan threads (more than one)
    // The record the last result of Step points to, made from the arrays.
    FileRecord stepRecord;
    CFolderPathCache stepPaths[2];          // the folder paths of the last records, left and right
    std::atomic<std::size_t> leftCount{0};  // leftFiles.size(), readable from any thread
    std::atomic<std::size_t> rightCount{0}; // rightFiles.size()
    std::size_t blockSize = kDefaultBlockSize;
    std::size_t keptPerFile = kDefaultKeptPerFile; // SetKeptContents
    std::size_t keptPerRun = kDefaultKeptPerRun;
    unsigned threads = 0;      // SetThreads: 0 is the engine's own choice
    bool keepSnapshot = false; // SetKeepSnapshot
    bool findRenamed = false;  // SetFindRenamed
    bool filesOnly = false;    // SetFilesOnly
    std::size_t moved[2] = {}; // entries of each side matched only at another path
    // Per side: the start and end of the last run of equal names the reasons walked (-1: none).
    mutable std::int32_t candidateRun[2][2] = {{-1, -1}, {-1, -1}};
    // Renamed copies of files without a passing counterpart of their name, searched for by the
    // readers; made when pairing starts (FindsRenamed), released by Reset after the readers.
    std::unique_ptr<CRenamedCopies> renamed;
    bool unreadMarked = false;    // MarkUnreadFolders has run for this run's arrays
    bool foldersNumbered = false; // CEntryTable::NumberFolders has run for them
    // Content comparison: the readers judge whole name groups ahead of pairing; pairing only
    // looks up each entry's verdict. Made when pairing starts, released by Reset (before the
    // arrays the readers read).
    std::unique_ptr<PairingInputs> readerInputs;
    std::unique_ptr<CReaderPool> readers;
    bool readersStarted = false;
    std::size_t groupCursor = 0;     // the reader pool's group that pairing is at, or next meets
    ContentCounters contentCounters; // progress of content comparison, read from any thread
    CUnreadList unread;              // what could not be read, noted from any thread of the run
};

/// Side numbers used by the engine (and by StartSide): 1 the folder to check, 2 the folder
/// searched in.
inline constexpr int kLeftSide = 1;
inline constexpr int kRightSide = 2;
