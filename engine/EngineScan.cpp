// Scanning both roots, one directory entry per Step, depth first.
//
// Each folder is listed once, when its cursor reaches the top of `finders`: the listing gives
// both the entries to record and the subfolders to queue. A folder without a match gives way
// to its subfolders at once, in its own place on the stack, so the order in which entries are
// recorded is that of a walk that lists every folder as soon as it is queued.
#include "CompareEngine.h"

#include "FolderCursor.h"
#include "NameSort.h"
#include "MaskList.h"


bool CCompareEngine::StartSide(int side) {
    if (!ChangeStateUnlessStopped(side))
        return false;
    PushFolder(std::string(), true);
    ListTop(side == kLeftSide ? checkRoot : searchRoot);
    return !finders.empty();
}

// A root is entered even when it is a link; below it, links are never followed.
void CCompareEngine::PushFolder(std::string relative, bool isRoot) {
    finders.push_back(std::make_unique<CFolderCursor>(std::move(relative), isRoot));
}

// Replaces the top folder, whose entries are done, by its subfolders; the last one listed
// ends up on top and is read first. Links to folders are not entered: they are recorded like
// folders but their trees are not walked, which rules out loops and trees counted twice.
void CCompareEngine::PopFolder() {
    const std::unique_ptr<CFolderCursor> cursor = std::move(finders.back());
    finders.pop_back();
    if (!withSubfolders)
        return;
    for (const std::string& name : cursor->GetSubfolders()) {
        if (!exclusions.Excludes(cursor->GetRelativeFolder(), name, true))
            PushFolder(cursor->GetRelativeFolder() + name + '/');
    }
}

// Lists pending folders from the top until the top one has a matching entry or nothing is
// left. A stop is honoured between folders.
void CCompareEngine::ListTop(const std::string& root) {
    while (!finders.empty() && !finders.back()->IsListed() && !StopRequestedNow()) {
        if (!finders.back()->FindFile(root, *wildcard, withSubfolders))
            PopFolder();
    }
}

void CCompareEngine::ScanEntry(std::vector<FileRecord>& files, std::vector<std::uint8_t>& regular,
                               std::atomic<std::size_t>& count, const std::string& root) {
    ListTop(root);
    if (finders.empty() || !finders.back()->IsListed())
        return;
    CFolderCursor& cursor = *finders.back();
    const bool more = cursor.FindNextFile();
    // An excluded entry is left out before it is stat'ed; an entry removed since its folder was
    // read is not recorded.
    if (!cursor.IsDots() &&
        !exclusions.Excludes(cursor.GetRelativeFolder(), cursor.GetFileName(), cursor.IsDirectory()) &&
        !cursor.IsGone()) {
        FileRecord record;
        record.folder = cursor.GetRelativeFolder();
        record.isFolder = cursor.IsDirectory() ? 1 : 0;
        record.size = record.isFolder ? 0 : cursor.GetLength();
        record.modified = cursor.GetLastWriteTime();
        regular.push_back(cursor.IsRegular() ? 1 : 0);
        record.name = cursor.TakeFileName(); // last: the cursor is done with the entry
        files.push_back(std::move(record));
        count.store(files.size(), std::memory_order_relaxed);
    }
    if (!more) {
        PopFolder();
        ListTop(root);
    }
}

int CCompareEngine::StepScan(int side) {
    if (!finders.empty()) {
        if (side == kLeftSide)
            ScanEntry(leftFiles, leftRegular, leftCount, checkRoot);
        else
            ScanEntry(rightFiles, rightRegular, rightCount, searchRoot);
    }
    if (!finders.empty())
        return 0;
    if (side == kLeftSide && StartSide(kRightSide) && !finders.empty())
        return 0;
    SortFiles();
    ChangeStateUnlessStopped(leftFiles.empty() && rightFiles.empty() ? Idle : Pairing);
    return 0;
}

void CCompareEngine::SortFiles() {
    leftKeys = SortByName(leftFiles, leftRegular);
    rightKeys = SortByName(rightFiles, rightRegular);
}
