#pragma once

#include "engine/EntryTable.h"
#include "engine/StopCheck.h"
#include "engine/platform/FolderCursor.h"
#include "engine/platform/FolderHandle.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CExcludeRules;
class CMaskList;
class CUnreadList;

/// What the walkers of one side of a run share; set up before they start and read-only while
/// they run. Owns the root's folder handle.
struct ScanSide {
    /// Closes the root.
    ~ScanSide();
    StopCheck stop;                            ///< the run's stop request, honoured between entries
    CUnreadList* unread = nullptr;             ///< where what cannot be read is noted
    const CMaskList* mask = nullptr;           ///< the run's mask
    const CExcludeRules* exclusions = nullptr; ///< what the run leaves out (null: nothing)
    bool withSubfolders = false;               ///< the run's subfolder switch
    std::string root;        ///< the side's root as configured (ends with a separator)
    FolderHandle rootFolder; ///< the root, open for as long as the side is scanned
    const std::atomic<bool>* abandon = nullptr; ///< when set (may be null), walkers give up at once
};

/// The entries of one walker of the scan pool, and the subtrees it handed to other walkers.
struct ScanChunk {
    CEntryTable records; ///< entries in walk order
    /// Subtrees this chunk's walker handed on, in the order handed over. Each comes after all of
    /// the chunk's own entries in the depth-first order, the last handed over first.
    std::vector<ScanChunk*> handedOver;
};

/// Where a walker records: the side's table (one thread) or a chunk's (the pool).
struct ScanTarget {
    CEntryTable* table = nullptr;
    std::atomic<std::size_t>* count =
        nullptr; ///< the side's progress count, raised as entries are recorded
};

/// Walks one subtree of a side depth first, as the whole scan did on one thread: a folder's
/// matching entries are recorded in listing order, then its subfolders are queued, the last one
/// listed being read first.
///
/// Folders are opened relative to their parent (OpenChildFolder, which refuses a link, so a
/// folder swapped for a link is never followed), so no path is ever walked again and depth is
/// limited only by the file system. Pending folders hold no handle: open are only the folder
/// being read and those of its ancestors that still have subfolders pending, at most
/// `descriptors` of them; an ancestor closed for that limit is opened again, name by name from
/// the nearest open one, when its next subfolder's turn comes.
///
/// What cannot be read is noted in the side's unread list: a folder that cannot be opened or
/// listed, a folder whose entries cannot be looked at (access refused: listable but not
/// searchable, such as mode 644; nothing of it is recorded), an entry that cannot be looked at
/// otherwise. A folder or entry removed, or replaced by a link or a file, since its parent was
/// listed is left out silently.
///
/// A walker runs on one thread at a time.
class CScanWalker {
public:
    /// A walker of the folder `start` of the side ("" for the root, else relative to it and
    /// ending with a separator), recording into `target` and adding to its count every `countEvery`
    /// entries (and at FlushCount).
    CScanWalker(const ScanSide& side, std::string start, ScanTarget target, std::size_t descriptors,
                std::size_t countEvery);
    /// Closes every descriptor it holds.
    ~CScanWalker();
    CScanWalker(const CScanWalker&) = delete;
    CScanWalker& operator=(const CScanWalker&) = delete;

    /// Opens and lists the start folder, and nothing else. True when it gave an entry to record
    /// or a subfolder to enter.
    bool Start();
    /// Lists pending folders, the one queued last first, until the folder being read has an
    /// entry to record. False when the subtree is done, or when a stop was requested or the
    /// walkers were told to give up (checked at every call and between folders).
    bool Advance();
    /// Records the next entry of the folder being read; call only after Advance returned true.
    void RecordNext();
    /// True when two or more folders are pending, so that one can be handed to another walker.
    bool CanHandOver() const noexcept { return pending.size() >= 2; }
    /// Takes the pending folder this walker would read last and returns its path relative to
    /// the root. Its subtree then belongs after everything this walker records from now on.
    std::string HandOver();
    /// Adds the entries recorded but not yet counted to the side's count.
    void FlushCount() noexcept;

private:
    // A folder pending, being read, or the ancestor of one. A folder keeps its own name and the
    // length of its path, never the path itself (only the start folder keeps that), so that a
    // tree costs memory in proportion to its depth however many folders wait: the walk keeps
    // the path of the folder entered last (`path`), which begins with the path of every
    // pending folder's parent, as the walk is depth first.
    struct Node {
        /// Frees the chain of ancestors that only this node holds one by one, not by recursion,
        /// so that any depth is freed on a small stack.
        ~Node();
        std::shared_ptr<Node> parent; // null for the start folder
        std::string relative; // the start folder's path ("" for the root, else ending with a
                              // separator); empty for the others
        std::string name;     // the folder's own name; empty for the start folder
        std::size_t relativeLength = 0; // length of its path
        FolderHandle folder;
        bool owned = true; // false for the side's root
        std::size_t pendingChildren = 0;
    };
    using NodePtr = std::shared_ptr<Node>;

    bool Stopped() const noexcept;
    /// An entry of `folder` (relative to the root) that the run leaves out (SetExclusions).
    bool Excluded(const std::string& folder, const std::string& entry, bool isFolder) const;
    bool Enter(const NodePtr& node);
    void FinishCurrent();
    int OpenNode(const NodePtr& node);
    int EnsureOpen(const NodePtr& node);
    int OpenFromRoot(const NodePtr& node);
    int OpenChild(const NodePtr& node);
    void Track(const NodePtr& node);
    void CloseNode(Node& node) noexcept;
    void ReleaseChildOf(Node& parent) noexcept;
    bool CloseSpare(const Node* keep) noexcept;
    FolderHandle OpenComponent(FolderHandle parent, const Node* keep, int& error);
    void ReportOpenFailure(const Node& node, int error);
    void NoteFolder(const std::string& relative, int error);
    void LeaveFolderUnsearchable();

    const ScanSide& side;
    ScanTarget target;
    std::size_t descriptors;
    std::size_t countEvery;
    std::size_t uncounted = 0;
    std::deque<NodePtr> pending; // folders to read; the back is read next
    NodePtr current;             // the folder whose entries are being recorded
    std::vector<NodePtr> open;   // nodes holding a descriptor of their own
    CFolderCursor cursor;        // the listing of `current`
    std::string path;            // the path of the folder entered last, relative to the root
    std::string name;            // one folder name at a time, for OpenChildFolder
};

/// How a folder is named in what could not be read: root + relative folder, without the
/// final separator (unless that is all there is).
std::string FolderPathForNote(const std::string& root, const std::string& relative);
