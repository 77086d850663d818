// Scanning both roots, one directory entry per Step, depth first.
#include "CompareEngine.h"

#include "FolderCursor.h"
#include "NameOrder.h"

#include <algorithm>

bool CCompareEngine::StartSide(int side) {
    if (!ChangeStateUnlessStopped(side))
        return false;
    PushFolder(side == kLeftSide ? checkRoot : searchRoot, true);
    return !finders.empty();
}

// A root is entered even when it is a link; below it, links are never followed.
void CCompareEngine::PushFolder(const std::string& path, bool isRoot) {
    finders.push_back(std::make_unique<CFolderCursor>(isRoot));
    if (!finders.back()->FindFile(path, mask))
        PopFolder(path);
}

// Queues the subfolders of the folder whose enumeration is on top. Links to folders are not
// entered: they are recorded like folders but their trees are not walked, which rules out
// loops and trees counted twice.
void CCompareEngine::PopFolder(const std::string& path) {
    std::unique_ptr<CFolderCursor> cursor = std::move(finders.back());
    finders.pop_back();
    if (!withSubfolders)
        return;
    const std::string folder = path.empty() ? cursor->GetRoot() : path;
    if (!cursor->FindFile(folder, "*"))
        return;
    bool more = true;
    while (more && !StopRequestedNow()) {
        more = cursor->FindNextFile();
        if (!cursor->IsDots() && cursor->IsDirectory() && !cursor->IsLink())
            PushFolder(cursor->GetFilePath());
    }
}

void CCompareEngine::ScanEntry(std::vector<FileRecord>& files, std::atomic<std::size_t>& count,
                               const std::string& root) {
    CFolderCursor& cursor = *finders.back();
    const bool more = cursor.FindNextFile();
    // An entry removed since its folder was read is not recorded.
    if (!cursor.IsDots() && !cursor.IsGone()) {
        FileRecord record;
        record.name = cursor.GetFileName();
        // The entry's path is the root as typed followed by the relative folder and the name.
        const std::string path = cursor.GetFilePath();
        const std::size_t tail = root.size() + record.name.size();
        if (path.size() > tail && path.compare(0, root.size(), root) == 0)
            record.folder = path.substr(root.size(), path.size() - tail);
        record.isFolder = cursor.IsDirectory() ? 1 : 0;
        record.size = record.isFolder ? 0 : cursor.GetLength();
        record.modified = cursor.GetLastWriteTime();
        files.push_back(std::move(record));
        count.store(files.size(), std::memory_order_relaxed);
    }
    if (!more)
        PopFolder(std::string());
}

int CCompareEngine::StepScan(int side) {
    if (!finders.empty()) {
        if (side == kLeftSide)
            ScanEntry(leftFiles, leftCount, checkRoot);
        else
            ScanEntry(rightFiles, rightCount, searchRoot);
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
    const auto byName = [](const FileRecord& a, const FileRecord& b) {
        return CompareNames(a.name, b.name) < 0;
    };
    std::sort(leftFiles.begin(), leftFiles.end(), byName);
    std::sort(rightFiles.begin(), rightFiles.end(), byName);
}
