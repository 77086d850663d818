#include "engine/insight/CandidateLookup.h"

#include "engine/NameOrder.h"
#include "engine/platform/ContentFile.h"
#include "engine/platform/SystemError.h"

#include <algorithm>

namespace {

using Files = CEntryTable;

// The first entry of `files` (sorted by name) from `from` on for which `before` is false.
template <class Before>
std::size_t FirstNotBefore(const Files& files, std::size_t from, Before before) {
    std::size_t count = files.size() - from;
    while (count > 0) {
        const std::size_t half = count / 2;
        if (before(files.Name(from + half))) {
            from += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return from;
}

// The run of entries of `files` (sorted by name) whose name equals `name` in the name order.
std::pair<std::size_t, std::size_t> NameRange(const Files& files, std::string_view name) {
    const std::size_t first =
        FirstNotBefore(files, 0, [name](std::string_view n) { return CompareNames(n, name) < 0; });
    const std::size_t last = FirstNotBefore(
        files, first, [name](std::string_view n) { return CompareNames(name, n) >= 0; });
    return {first, last};
}

std::uint32_t LongestSequence(const std::vector<IgnoreSequence>& list) {
    std::uint32_t longest = 0;
    for (const IgnoreSequence& seq : list)
        longest = std::max(longest, static_cast<std::uint32_t>(seq.length));
    return longest;
}

} // namespace

CCandidateLookup::CCandidateLookup(std::shared_ptr<const RunSnapshot> snapshot)
    : m_snapshot(std::move(snapshot)), m_folders(m_snapshot->checkRoot, m_snapshot->searchRoot),
      m_maxIgnoreLength(LongestSequence(m_snapshot->ignoreList)),
      m_comparer(m_snapshot->ignoreList, m_maxIgnoreLength, CCompareEngine::kDefaultBlockSize,
                 StopCheck{&m_state, nullptr}) {}

std::ptrdiff_t CCandidateLookup::FindEntry(int side, std::string_view folder,
                                           std::string_view name) const {
    const Files& files = side == kLeftSide ? m_snapshot->leftFiles : m_snapshot->rightFiles;
    const auto [first, last] = NameRange(files, name);
    for (std::size_t i = first; i < last; ++i) {
        // The length first: the path is built only for a folder that may be the one.
        if (files.Name(i) == name && files.FolderLength(i) == folder.size() &&
            files.FolderPath(i, m_findPaths[side == kLeftSide ? 0 : 1]) == folder)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

Inspection CCandidateLookup::Inspect(int side, std::string_view folder, std::string_view name) {
    const std::ptrdiff_t index = FindEntry(side, folder, name);
    if (index < 0) {
        Inspection none;
        none.side = side;
        return none;
    }
    return Inspect(side, static_cast<std::size_t>(index));
}

Inspection CCandidateLookup::Inspect(int side, std::size_t index) {
    return Inspect(side, index, 0, true);
}

Inspection CCandidateLookup::Inspect(int side, std::size_t index, std::size_t limit, bool matched) {
    Inspection result;
    result.side = side;
    const bool isLeft = side == kLeftSide;
    const Files& own = isLeft ? m_snapshot->leftFiles : m_snapshot->rightFiles;
    const Files& other = isLeft ? m_snapshot->rightFiles : m_snapshot->leftFiles;
    if (index >= own.size())
        return result;
    result.found = true;
    result.entryIndex = index;
    auto entry = std::make_shared<FileRecord>();
    own.CopyTo(index, *entry, m_entryPaths);
    result.entry = std::move(entry);
    const bool entryUnread = UnreadFolder(isLeft, index);
    const auto [first, last] = NameRange(other, own.Name(index));
    const std::size_t shown = limit == 0 ? last - first : std::min(limit, last - first);
    result.candidates.reserve(shown);
    for (std::size_t i = first; i < last; ++i) {
        const bool within = limit == 0 || result.candidates.size() < limit;
        // Past the limit, only the deciding one is still looked for (and shown).
        if (!within && (!matched || result.deciding >= 0)) {
            ++result.more;
            continue;
        }
        Candidate candidate;
        candidate.index = i;
        Judge(*result.entry, isLeft, entryUnread, candidate);
        if (!within && !candidate.passes) {
            ++result.more;
            continue;
        }
        auto record = std::make_shared<FileRecord>();
        other.CopyTo(i, *record, m_paths);
        candidate.record = std::move(record);
        if (candidate.passes && result.deciding < 0)
            result.deciding = static_cast<int>(result.candidates.size());
        result.candidates.push_back(std::move(candidate));
    }
    if (result.deciding < 0)
        AddRenamedCopy(result);
    // The deciding one found past the limit takes the place of the last one shown before it.
    if (limit != 0 && result.candidates.size() > limit) {
        result.candidates.erase(result.candidates.begin() + static_cast<std::ptrdiff_t>(limit - 1));
        result.deciding = static_cast<int>(limit - 1);
        ++result.more;
    }
    // A cancelled content comparison answers "different": nothing here can be trusted then.
    result.cancelled = m_state.load(std::memory_order_acquire) == StopRequested;
    return result;
}

// The run compared the renamed copy by digest; what it found is kept in the snapshot, so the
// copy is named without reading anything again.
void CCandidateLookup::AddRenamedCopy(Inspection& result) {
    const bool isLeft = result.side == kLeftSide;
    const std::vector<RenamedMatch>& found =
        isLeft ? m_snapshot->leftRenamed : m_snapshot->rightRenamed;
    const auto at = std::lower_bound(found.begin(), found.end(), result.entryIndex,
                                     [](const RenamedMatch& m, std::size_t entry) {
                                         return static_cast<std::size_t>(m.entry) < entry;
                                     });
    if (at == found.end() || static_cast<std::size_t>(at->entry) != result.entryIndex)
        return;
    const Files& other = isLeft ? m_snapshot->rightFiles : m_snapshot->leftFiles;
    Candidate copy;
    copy.index = static_cast<std::size_t>(at->copy);
    copy.record = std::make_shared<const FileRecord>(other[copy.index]);
    copy.renamedCopy = true;
    copy.passes = true;
    copy.size = m_snapshot->bySize ? SizeOutcome::Equal : SizeOutcome::NotAsked;
    copy.date = m_snapshot->byDate ? DateOutcome::Equal : DateOutcome::NotAsked;
    copy.content = ContentOutcome::Equal;
    result.deciding = static_cast<int>(result.candidates.size());
    result.candidates.push_back(std::move(copy));
}

// The run's criteria in the run's order: kind, size, date, and content only for a pair of files
// that passes the others, so that the outcome is what the run decided on.
bool CCandidateLookup::UnreadFolder(bool left, std::size_t index) const {
    const std::vector<std::uint32_t>& unread =
        left ? m_snapshot->leftUnreadFolders : m_snapshot->rightUnreadFolders;
    return std::binary_search(unread.begin(), unread.end(), index);
}

void CCandidateLookup::Judge(const FileRecord& entry, bool entryIsLeft, bool entryUnread,
                             Candidate& candidate) {
    const RunSnapshot& run = *m_snapshot;
    const CEntryTable& others = entryIsLeft ? run.rightFiles : run.leftFiles;
    const std::size_t at = candidate.index;
    candidate.kindDiffers = (entry.isFolder != 0) != others.IsFolder(at);
    if (candidate.kindDiffers) {
        // A file is never paired with a folder: nothing else is weighed.
        if (run.byContent)
            candidate.content = ContentOutcome::NotCompared;
        return;
    }
    candidate.folderUnread = entryUnread || UnreadFolder(!entryIsLeft, candidate.index);
    if (candidate.folderUnread) {
        // Never listed whole: the run let it pass nothing, as a file it could not read.
        if (run.byContent)
            candidate.content = ContentOutcome::NotCompared;
        return;
    }
    candidate.sameFile = SameFile(entry.identity, others.Identity(at));
    if (candidate.sameFile) {
        // The entry itself, seen from the other root: no copy, as in the run.
        if (run.byContent)
            candidate.content = ContentOutcome::NotCompared;
        return;
    }
    if (run.byDate) {
        // Equal as the run judged it: within its time window (and hour rule).
        const std::time_t modified = others.Modified(at);
        candidate.date = DatesEqual(modified, entry.modified, m_snapshot->dateTolerance)
                             ? DateOutcome::Equal
                         : modified > entry.modified ? DateOutcome::Newer
                                                     : DateOutcome::Older;
    }
    if (run.bySize) {
        const std::uint64_t size = others.Size(at);
        candidate.size = size == entry.size  ? SizeOutcome::Equal
                         : size > entry.size ? SizeOutcome::Larger
                                             : SizeOutcome::Smaller;
    }
    const bool othersPass =
        candidate.date != DateOutcome::Newer && candidate.date != DateOutcome::Older &&
        candidate.size != SizeOutcome::Larger && candidate.size != SizeOutcome::Smaller;
    if (run.byContent) {
        if (!othersPass || entry.isFolder != 0) {
            candidate.content = ContentOutcome::NotCompared;
        } else {
            const std::string& folder = others.FolderPath(at, m_paths);
            if (entryIsLeft)
                CompareContents(entry.folder, entry.name.c_str(), folder, others.NameText(at),
                                candidate);
            else
                CompareContents(folder, others.NameText(at), entry.folder, entry.name.c_str(),
                                candidate);
        }
    }
    // A file that cannot be read never counts as equal, as in the run.
    candidate.passes = othersPass && candidate.content != ContentOutcome::Different &&
                       candidate.content != ContentOutcome::NotRead;
}

// As the run compares: each file opened relative to its folder (only a regular file is ever
// opened), so that the outcome and its reason are the run's.
void CCandidateLookup::CompareContents(const std::string& leftFolderPath, const char* leftName,
                                       const std::string& rightFolderPath, const char* rightName,
                                       Candidate& candidate) {
    const std::string leftPath = m_snapshot->checkRoot + leftFolderPath + leftName;
    const std::string rightPath = m_snapshot->searchRoot + rightFolderPath + rightName;
    int leftError = 0;
    int rightError = 0;
    const FolderHandle leftFolder = m_folders.Open(0, leftFolderPath, leftError);
    const FolderHandle rightFolder = m_folders.Open(1, rightFolderPath, rightError);
    if (!leftFolder.IsOpen() || !rightFolder.IsOpen()) {
        candidate.content = ContentOutcome::NotRead;
        if (!leftFolder.IsOpen())
            NoteNotRead(leftPath, leftError, candidate);
        else
            NoteNotRead(rightPath, rightError, candidate);
        return;
    }
    const ContentVerdict v = m_comparer.Compare(FileLocation{leftFolder, leftName, false},
                                                FileLocation{rightFolder, rightName, false});
    switch (v.kind) {
    case ContentVerdict::Equal:
        candidate.content = ContentOutcome::Equal;
        return;
    case ContentVerdict::Different:
    case ContentVerdict::Stopped: // Inspect marks the whole answer cancelled
        candidate.content = ContentOutcome::Different;
        return;
    case ContentVerdict::Unreadable:
    case ContentVerdict::WouldBlock: // never: this comparer may wait for the disk
        break;
    }
    candidate.content = ContentOutcome::NotRead;
    if (v.leftError != 0)
        NoteNotRead(leftPath, v.leftError, candidate);
    else
        NoteNotRead(rightPath, v.rightError != 0 ? v.rightError : IoErrorCode(), candidate);
}

void CCandidateLookup::NoteNotRead(const std::string& path, int error, Candidate& candidate) const {
    candidate.notReadPath = path;
    candidate.notReadError = error;
}

bool CCandidateLookup::RelativeFolder(std::string_view root, std::string_view fullFolder,
                                      std::string& relative) {
    if (fullFolder.substr(0, root.size()) != root)
        return false;
    relative.assign(fullFolder.substr(root.size()));
    return true;
}

const char* DescribeDate(DateOutcome outcome) noexcept {
    switch (outcome) {
    case DateOutcome::Equal:
        return "equal";
    case DateOutcome::Newer:
        return "newer";
    case DateOutcome::Older:
        return "older";
    case DateOutcome::NotAsked:
        break;
    }
    return "-";
}

const char* DescribeSize(SizeOutcome outcome) noexcept {
    switch (outcome) {
    case SizeOutcome::Equal:
        return "equal";
    case SizeOutcome::Larger:
        return "larger";
    case SizeOutcome::Smaller:
        return "smaller";
    case SizeOutcome::NotAsked:
        break;
    }
    return "-";
}

const char* DescribeContent(ContentOutcome outcome) noexcept {
    switch (outcome) {
    case ContentOutcome::Equal:
        return "equal";
    case ContentOutcome::Different:
        return "different";
    case ContentOutcome::NotRead:
        return "not read";
    case ContentOutcome::NotCompared:
        return "not compared";
    case ContentOutcome::NotAsked:
        break;
    }
    return "-";
}
