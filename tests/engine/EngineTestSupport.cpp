/*
 * Test helpers that set up a compare engine, drive it and turn its records into plain strings that
 * tests can compare. A run goes through ConfigureEngine first, then either RunSteps or ScanOnly on
 * the calling thread, while RunKeepingSnapshot configures the engine itself and runs it on a
 * worker. Describe gives the text form that both Listing and RunSteps build on, so a change to it
 * shows up in the expected strings of tests using either.
 */
#include "EngineTestSupport.h"

#include "engine/PathSeparator.h"
#include "engine/platform/SystemError.h"

#include "engine/run/CompareWorker.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <thread>

void ConfigureEngine(CCompareEngine& engine, const RunOptions& o, const std::string& checkRoot,
                     const std::string& searchRoot) {
    std::vector<IgnoreSequence> seqs;
    for (const std::string& bytes : o.ignore)
        seqs.push_back(MakeSequence(bytes));
    engine.Reset();
    engine.Configure(o.matchMode, o.byContent, o.bySize, o.byDate, o.withSubfolders, o.mask,
                     checkRoot, searchRoot, seqs);
    engine.SetFindRenamed(o.findRenamed);
    engine.SetTimeTolerance(o.dateTolerance.windowSeconds, o.dateTolerance.ignoreHour);
}

IgnoreSequence MakeSequence(const std::string& bytes, int id) {
    IgnoreSequence seq;
    seq.length = static_cast<std::int32_t>(bytes.size());
    std::memcpy(seq.bytes, bytes.data(), std::min<std::size_t>(bytes.size(), sizeof seq.bytes));
    seq.id = id;
    return seq;
}

// Folder and name are joined with nothing between them, so a non-empty folder must already end in
// a separator: "sub/" and "a.txt" give "sub/a.txt".
std::string Describe(const FileRecord& record) {
    std::string folder = record.folder;
    std::replace(folder.begin(), folder.end(), kPathSeparator, '/');
    return folder + record.name + (record.isFolder != 0 ? "/" : "");
}

void ScanOnly(CCompareEngine& engine) {
    engine.Begin();
    while (engine.state == ScanCheck || engine.state == ScanSearch)
        engine.Step(nullptr, nullptr);
}

// Duplicates are kept, so a record listed twice appears twice.
std::vector<std::string> Listing(const std::vector<FileRecord>& files) {
    std::vector<std::string> out;
    for (const FileRecord& f : files)
        out.push_back(Describe(f));
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<FileRecord> AsRecords(const CEntryTable& files) {
    return std::vector<FileRecord>(files.begin(), files.end());
}

std::vector<std::string> Listing(const CEntryTable& files) {
    return Listing(AsRecords(files));
}

std::vector<Reported> RunSteps(CCompareEngine& engine, std::vector<UnreadEntry>* unread) {
    std::vector<Reported> out;
    engine.Begin();
    while (engine.state != Idle && engine.state != StopRequested) {
        const FileRecord* left = nullptr;
        const FileRecord* right = nullptr;
        // A zero return means this step has nothing to report; the loop then tests the state
        // again.
        if (engine.Step(&left, &right) == 0)
            continue;
        // One step can set both pointers, in which case the left entry comes first.
        if (left != nullptr)
            out.push_back({'L', Describe(*left)});
        if (right != nullptr)
            out.push_back({'R', Describe(*right)});
    }
    if (unread != nullptr)
        *unread = engine.TakeUnread();
    engine.Reset();
    return out;
}

CompletedRun RunKeepingSnapshot(CCompareEngine& engine, const RunOptions& options,
                                const std::string& checkRoot, const std::string& searchRoot) {
    ConfigureEngine(engine, options, checkRoot, searchRoot);
    engine.SetKeepSnapshot(true);
    CResultQueue queue;
    std::thread worker(CompareThreadProc, &engine, &queue);
    CompletedRun run;
    for (bool ended = false; !ended;) {
        // The end message does not break out of the inner loop, so the rest of its batch is still
        // collected.
        for (ResultItem& item : queue.WaitTakeAll()) {
            if (item.wParam == kResultEnd)
                ended = true;
            else
                run.results.push_back(std::move(item));
        }
    }
    // The worker uses the local queue, so it must finish before this function returns.
    worker.join();
    run.outcome = queue.TakeOutcome();
    return run;
}

bool ReferenceNamesEqual(const std::string& a, const std::string& b) {
    // Equal sizes also keep b[i] in range below.
    if (a.size() != b.size())
        return false;
    // The casts matter because tolower is undefined for negative values other than EOF, which a
    // plain char above 127 can yield.
    for (std::size_t i = 0; i < a.size(); ++i) {
        // In the "C" locale, tolower changes A-Z only.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string UnreadReason(const UnreadEntry& entry) {
    // The two kUnread codes get fixed texts here; other values are passed to SystemErrorText.
    if (entry.error == kUnreadDanglingLink)
        return "the link leads nowhere";
    return entry.error == kUnreadNotRegularFile ? std::string("not a regular file")
                                                : SystemErrorText(entry.error);
}

std::string Native(std::string path) {
    std::replace(path.begin(), path.end(), '/', kPathSeparator);
    return path;
}
