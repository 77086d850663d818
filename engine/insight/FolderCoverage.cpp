/*
 * Counts files, left results and unread paths per folder, then rolls the counts up to the root to
 * give each folder's covered share. The constructor fills `m_direct` from the snapshot, and the
 * results and unread paths are added to the same map afterwards. `Folders` only reads that map, so
 * it belongs after the last addition. The percentage and the mark are worked out from the
 * rolled-up counts alone.
 */
#include "engine/insight/FolderCoverage.h"

#include "engine/NameOrder.h"
#include "engine/PathSeparator.h"

#include <algorithm>

namespace {

int Depth(std::string_view folder) noexcept {
    return static_cast<int>(std::count(folder.begin(), folder.end(), kPathSeparator));
}

// "a/b/" -> "a/", "a/" -> "", "" stays "" (the caller stops there).
std::string_view Parent(std::string_view folder) noexcept {
    // `remove_suffix` on an empty view is undefined, so the root is handed back unchanged.
    if (folder.empty())
        return folder;
    folder.remove_suffix(1);
    const std::size_t slash = folder.rfind(kPathSeparator);
    return slash == std::string_view::npos ? std::string_view() : folder.substr(0, slash + 1);
}

} // namespace

int CoveragePercent(const FolderCoverage& folder) noexcept {
    // Also takes the folder without files, so the division further down never has a zero divisor.
    if (folder.covered >= folder.files) {
        if (CoverageComplete(folder))
            return 100;
        return folder.files == 0 ? 0 : 99;
    }
    if (folder.covered == 0)
        return 0;
    // Rounds to nearest in integers: 2 of 3 gives (400 + 3) / 6 = 67. With 999 of 1000 this
    // reaches 100, which the clamp brings back to 99.
    const auto rounded =
        static_cast<int>((folder.covered * 200 + folder.files) / (folder.files * 2));
    return std::clamp(rounded, 1, 99);
}

CoverageMark MarkOfCoverage(const FolderCoverage& folder) noexcept {
    if (!CoverageComplete(folder))
        return CoverageMark::Unread;
    const int percent = CoveragePercent(folder);
    if (percent == 100)
        return CoverageMark::All;
    if (percent == 0)
        return CoverageMark::Nothing;
    return CoverageMark::None;
}

CFolderCoverage::CFolderCoverage(const RunSnapshot& snapshot)
    : m_root(snapshot.checkRoot), m_matchMode(snapshot.matchMode) {
    const CEntryTable& files = snapshot.leftFiles;
    CFolderPathCache paths;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files.IsFolder(i))
            continue;
        const std::string& folder = files.FolderPath(i, paths);
        // Only folders that hold a file directly get an entry here; one with files only in its
        // subfolders first appears in the roll-up.
        auto it = m_direct.find(folder);
        if (it == m_direct.end())
            it = m_direct.emplace(folder, Counts()).first;
        ++it->second.files;
    }
}

void CFolderCoverage::AddLeftResult(const FileRecord& result, bool fullFolder) {
    if (result.isFolder != 0)
        return;
    std::string_view folder = result.folder;
    if (fullFolder) {
        if (folder.substr(0, m_root.size()) != m_root)
            return;
        folder.remove_prefix(m_root.size());
    }
    // A result whose folder has no entry is dropped, as `find` adds none.
    const auto it = m_direct.find(folder);
    if (it != m_direct.end())
        ++it->second.results;
}

void CFolderCoverage::AddUnread(const std::vector<UnreadEntry>& unread) {
    for (const UnreadEntry& entry : unread) {
        std::string_view path = entry.path;
        if (m_root.empty())
            continue;
        // The root itself is named without its final separator.
        if (path.size() + 1 == m_root.size() && m_root.compare(0, path.size(), path) == 0) {
            ++m_direct[std::string()].unread;
            continue;
        }
        if (path.substr(0, m_root.size()) != m_root)
            continue;
        path.remove_prefix(m_root.size());
        CountUnread(path);
    }
}

// An unread path counts once: in itself when it is a folder that was partly read, else in the
// folder that holds it; either way in every folder above.
void CFolderCoverage::CountUnread(std::string_view relativePath) {
    while (!relativePath.empty() && relativePath.back() == kPathSeparator)
        relativePath.remove_suffix(1);
    if (!relativePath.empty()) {
        // Keys end with the separator, so "a/b" is looked up as "a/b/". Without such an entry the
        // path counts in "a/".
        const auto self = m_direct.find(std::string(relativePath) + kPathSeparator);
        if (self != m_direct.end()) {
            ++self->second.unread;
            return;
        }
    }
    const std::size_t slash = relativePath.rfind(kPathSeparator);
    // `operator[]` may create an entry with no files, which is how a folder with only unread paths
    // gets listed.
    ++m_direct[std::string(slash == std::string_view::npos ? std::string_view()
                                                           : relativePath.substr(0, slash + 1))]
          .unread;
}

std::vector<FolderCoverage> CFolderCoverage::Folders() const {
    // Each folder's own counts go to it and to every folder above it.
    std::map<std::string, FolderCoverage, std::less<>> rolled;
    for (const auto& [folder, counts] : m_direct) {
        // With 5 files and 2 results, match mode gives 2 covered and the other mode 3. The `min`
        // keeps the unsigned subtraction from wrapping.
        const std::size_t covered = m_matchMode
                                        ? std::min(counts.results, counts.files)
                                        : counts.files - std::min(counts.results, counts.files);
        std::string_view at = folder;
        // Counts for "a/b/" go to "a/b/", "a/" and then the root. The empty path is tested after
        // adding, so the root gets its share before the loop ends.
        for (;;) {
            auto it = rolled.find(at);
            if (it == rolled.end()) {
                FolderCoverage fresh;
                fresh.folder = std::string(at);
                fresh.depth = Depth(at);
                it = rolled.emplace(fresh.folder, std::move(fresh)).first;
            }
            it->second.files += counts.files;
            it->second.covered += covered;
            it->second.unread += counts.unread;
            if (at.empty())
                break;
            at = Parent(at);
        }
    }
    std::vector<FolderCoverage> out;
    out.reserve(rolled.size());
    for (auto& [folder, coverage] : rolled) {
        if (coverage.files > 0 || coverage.unread > 0)
            out.push_back(std::move(coverage));
    }
    // `TopFolders` relies on parents coming before their subfolders, which sorting by depth first
    // ensures.
    std::sort(out.begin(), out.end(), [](const FolderCoverage& a, const FolderCoverage& b) {
        if (a.depth != b.depth)
            return a.depth < b.depth;
        return CompareNames(a.folder, b.folder) < 0;
    });
    return out;
}
