#pragma once

#include "engine/FileRecord.h"
#include "engine/RunOutcome.h"
#include "engine/RunSnapshot.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// How much of one folder of the folder to check has a match anywhere in the other tree.
struct FolderCoverage {
    std::string folder;      ///< Relative to the root, ending with '/'; empty for the root itself.
    int depth = 0;           ///< 0 for the root, 1 for its subfolders, ...
    std::size_t files = 0;   ///< Files (entries that are not folders) in it and below it.
    std::size_t covered = 0; ///< Of those, the ones with a matching file in the other tree.
    std::size_t unread = 0;  ///< Paths in it or below it that the run could not read.
};

/// Covered share of a folder in whole percent. 100 only when every file is covered (an empty
/// folder included: deleting it loses no file) and nothing in it or below it went unread, 0
/// only when no file is; otherwise rounded and kept within 1 to 99, so that neither end is
/// claimed for a folder that is not there. A folder with something unread is never 100: what
/// could not be read may hold the only copy of a file (99 when every file read is covered, 0
/// when it holds no file that could be read).
int CoveragePercent(const FolderCoverage& folder) noexcept;
/// True when the share of `folder` is known to be complete: nothing in it or below it went
/// unread. Where it is not, the percentage is shown with a mark and the unread count.
inline bool CoverageComplete(const FolderCoverage& folder) noexcept {
    return folder.unread == 0;
}

/// How the windows mark a folder's row: where something went unread (its share is not known to
/// be complete), else at 100 % (it can go without losing a file) and at 0 %.
enum class CoverageMark { None, All, Nothing, Unread };

/// The mark of `folder`: unread first, then 100 % and 0 %.
CoverageMark MarkOfCoverage(const FolderCoverage& folder) noexcept;

/// Rolls the left side of a completed run up by folder: for every folder of the folder to
/// check that holds a file in it or below it, the number of such files and of those covered,
/// i.e. with a matching file anywhere in the other tree by the run's criteria.
///
/// Covered is read from the run's left results: in match mode they are exactly the covered
/// files, in the other mode exactly the uncovered ones. Folders are never counted as files.
/// Paths the run could not read are counted against their folders, since a folder holding
/// one is not known to be covered whatever its share says.
class CFolderCoverage {
public:
    /// Counts the files of `snapshot`'s left side per folder.
    explicit CFolderCoverage(const RunSnapshot& snapshot);

    /// One left result of the run. Its folder is relative to the check root, or full (the
    /// check root in front, as the result lists hold it) when `fullFolder` is set; a result
    /// that is a folder, or lies outside the check root, is passed over.
    void AddLeftResult(const FileRecord& result, bool fullFolder = false);
    /// What the run could not read (RunOutcome::unread); paths outside the check root are
    /// passed over.
    void AddUnread(const std::vector<UnreadEntry>& unread);

    /// Every folder that holds a file (in it or below), the root first if it does; ordered by
    /// depth, then by folder path in the name order, so the deepest come last.
    std::vector<FolderCoverage> Folders() const;

private:
    struct Counts {
        std::size_t files = 0;   // directly in the folder
        std::size_t results = 0; // left results directly in the folder
        std::size_t unread = 0;  // unread paths directly in the folder
    };
    void CountUnread(std::string_view relativePath);

    std::string m_root;
    bool m_matchMode;
    std::map<std::string, Counts, std::less<>> m_direct;
};
