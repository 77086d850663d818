#pragma once

#include "engine/FileRecord.h"
#include "engine/RunSnapshot.h"
#include "engine/compare/CompareEngine.h"
#include "engine/content/ContentComparer.h"
#include "engine/platform/FolderHandles.h"

#include <atomic>
#include <cstdint>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// How a candidate's last-write time stands against the file asked about.
enum class DateOutcome { NotAsked, Equal, Newer, Older };
/// How a candidate's size stands against the file asked about.
enum class SizeOutcome { NotAsked, Equal, Larger, Smaller };
/// What comparing the two contents gave.
enum class ContentOutcome {
    NotAsked,    ///< The run did not compare by content.
    Equal,       ///< The contents count as equal (ignored sequences skipped).
    Different,   ///< The contents differ.
    NotRead,     ///< One of the two could not be read; the pair fails, as it did in the run.
    NotCompared, ///< Not read because the pair already fails (kind, size or date), or two folders.
};

/// One entry of the other side whose name equals the name of the file asked about.
struct Candidate {
    std::size_t index = 0;                    ///< Index in the other side's array of the snapshot.
    std::shared_ptr<const FileRecord> record; ///< A copy of that entry.
    bool kindDiffers = false; ///< A file against a folder: never passes; date and size not weighed.
    /// The entry asked about itself, reached from the other root too (FileIdentity): never
    /// passes; nothing is weighed.
    bool sameFile = false;
    /// A folder (the candidate, or the entry asked about) that the run could not list or
    /// search: never passes; nothing is weighed.
    bool folderUnread = false;
    DateOutcome date = DateOutcome::NotAsked;
    SizeOutcome size = SizeOutcome::NotAsked;
    ContentOutcome content = ContentOutcome::NotAsked;
    /// For ContentOutcome::NotRead: the path that could not be read.
    std::string notReadPath;
    /// For ContentOutcome::NotRead: why, as UnreadEntry::error gives it (the system's error
    /// code, kUnreadNotRegularFile, kUnreadDanglingLink), for the command line and the window
    /// to word.
    int notReadError = 0;
    bool passes = false; ///< Passes every selected criterion of the run.
    /// A file of another name and equal content that the run found as a renamed copy, after no
    /// entry of the same name passed; it is then the last candidate and the deciding one.
    bool renamedCopy = false;
};

/// The answer to "why is this entry listed": every candidate and which one made it match.
struct Inspection {
    bool found = false;         ///< The entry asked about is in the snapshot.
    int side = kLeftSide;       ///< Side of the entry asked about (kLeftSide, kRightSide).
    std::size_t entryIndex = 0; ///< Its index in its side's array.
    std::shared_ptr<const FileRecord> entry; ///< A copy of the entry itself.
    /// In the order the run tried them (name order), then the renamed copy that made the entry
    /// match, if the run found one.
    std::vector<Candidate> candidates;
    int deciding = -1;    ///< Index in `candidates` of the first that passes; -1 when none does.
    std::size_t more = 0; ///< Candidates left out by the limit of Inspect (never the deciding one).
    bool cancelled = false; ///< Cancel came before the end: the outcomes mean nothing.
};

/// Answers, for one entry of a completed run, which entries of the other side it was compared
/// with and how each fares on the run's criteria. Content is compared now, with the engine's
/// content comparison and the run's ignore list, only for the candidates that pass the other
/// criteria. One thread inspects with one inspector (Cancel may come from any other); the
/// snapshot may be shared.
class CCandidateLookup {
public:
    /// Inspects entries of `snapshot` (not null), which it keeps alive.
    explicit CCandidateLookup(std::shared_ptr<const RunSnapshot> snapshot);

    /// The snapshot inspected.
    const RunSnapshot& Snapshot() const noexcept { return *m_snapshot; }

    /// Index in `side`'s array of the entry with exactly this folder (relative to its root,
    /// ending with '/', empty in the root) and name; -1 when there is none. Binary search. On
    /// the inspecting thread only, as Inspect.
    std::ptrdiff_t FindEntry(int side, std::string_view folder, std::string_view name) const;
    /// The candidates of the entry at `index` of `side`; `found` is false when out of range.
    Inspection Inspect(int side, std::size_t index);
    /// The same with at most `limit` candidates (0: all): the first ones in the run's order,
    /// the deciding one always among them, the others only counted (`more`) and never read.
    /// With `matched` false the entry is known to have no candidate that passes, so none is
    /// read in search of the deciding one.
    Inspection Inspect(int side, std::size_t index, std::size_t limit, bool matched);
    /// FindEntry, then Inspect; `found` is false when there is no such entry.
    Inspection Inspect(int side, std::string_view folder, std::string_view name);

    /// Any thread: makes a running or later Inspect end at once (between content blocks),
    /// marked `cancelled`. For good: an inspector cancelled is not used again.
    void Cancel() noexcept { m_state.store(StopRequested, std::memory_order_release); }

    /// `fullFolder` made relative to `root` (both as the lists and the snapshot hold them);
    /// false when it does not lie under the root.
    static bool RelativeFolder(std::string_view root, std::string_view fullFolder,
                               std::string& relative);

private:
    void Judge(const FileRecord& entry, bool entryIsLeft, bool entryUnread, Candidate& candidate);
    bool UnreadFolder(bool left, std::size_t index) const;
    void AddRenamedCopy(Inspection& result);
    void CompareContents(const std::string& leftFolder, const char* leftName,
                         const std::string& rightFolder, const char* rightName,
                         Candidate& candidate);
    void NoteNotRead(const std::string& path, int error, Candidate& candidate) const;

    std::shared_ptr<const RunSnapshot> m_snapshot;
    std::atomic<int> m_state{Idle}; // StopRequested once cancelled
    // Folder paths built last: of the candidates, of the entries asked about, of those found.
    CFolderPathCache m_paths;
    CFolderPathCache m_entryPaths;
    mutable CFolderPathCache m_findPaths[2]; // FindEntry, per side
    // Files are opened relative to their folders, as the run opened them, so that any depth
    // works here as it did there.
    CFolderHandles m_folders;
    std::uint32_t m_maxIgnoreLength = 0;
    CContentComparer m_comparer;
};

/// Short English words for the outcomes, as the command line prints them ("equal", "newer", ...).
const char* DescribeDate(DateOutcome outcome) noexcept;
/// "equal", "larger", "smaller", or "-" when not asked.
const char* DescribeSize(SizeOutcome outcome) noexcept;
/// "equal", "different", "not read", "not compared", or "-" when not asked.
const char* DescribeContent(ContentOutcome outcome) noexcept;
