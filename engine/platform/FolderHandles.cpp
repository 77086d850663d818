#include "engine/platform/FolderHandles.h"

#include "engine/PathSeparator.h"

namespace {

// The end of the next piece of `relative` from `from` that one call can take: whole folders,
// at most kMostPathPerOpen bytes.
std::size_t PieceEnd(const std::string& relative, std::size_t from) {
    const std::size_t last = relative.size() - 1; // the final separator
    if (last - from <= kMostPathPerOpen)
        return last;
    const std::size_t cut = relative.rfind(kPathSeparator, from + kMostPathPerOpen);
    // A single name longer than one call takes fails anyway.
    return cut > from ? cut : relative.find(kPathSeparator, from);
}

} // namespace

CFolderHandles::CFolderHandles(const std::string& leftRoot, const std::string& rightRoot) noexcept
    : roots{&leftRoot, &rightRoot} {}

CFolderHandles::~CFolderHandles() {
    for (const Slot& s : slots)
        CloseFolder(s.folder);
    for (const FolderHandle root : rootFolders)
        CloseFolder(root);
}

// A root is opened as typed, following a link, as the scan entered it.
FolderHandle CFolderHandles::Root(int side, int& error) {
    if (!rootFolders[side].IsOpen())
        rootFolders[side] = OpenAnchorFolder(*roots[side], error);
    return rootFolders[side];
}

// The cached folder of `side` with the longest `relative` that is a whole-folder prefix of it.
const CFolderHandles::Slot* CFolderHandles::DeepestCached(int side,
                                                          const std::string& relative) const {
    const Slot* best = nullptr;
    for (const Slot& s : slots) {
        if (s.side != side || s.relative.size() > relative.size())
            continue;
        if ((best == nullptr || s.relative.size() > best->relative.size()) &&
            relative.compare(0, s.relative.size(), s.relative) == 0)
            best = &s;
    }
    return best;
}

FolderHandle CFolderHandles::Open(int side, const std::string& relative, int& error) {
    error = 0;
    const FolderHandle root = Root(side, error);
    if (!root.IsOpen() || relative.empty())
        return root;
    FolderHandle at = root;
    std::size_t done = 0;
    if (const Slot* cached = DeepestCached(side, relative)) {
        if (cached->relative.size() == relative.size()) {
            const_cast<Slot*>(cached)->lastUse = ++clock;
            return cached->folder;
        }
        at = cached->folder;
        done = cached->relative.size();
    }
    // The rest in as few calls as paths allow; the intermediate folders are closed again.
    FolderHandle folder = at;
    while (done < relative.size()) {
        const std::size_t end = PieceEnd(relative, done);
        const FolderHandle next =
            OpenFoldersBelow(folder, relative.substr(done, end - done), error);
        if (!(folder == at))
            CloseFolder(folder);
        if (!next.IsOpen())
            return FolderHandle{};
        folder = next;
        done = end + 1;
    }
    return Keep(side, relative, folder);
}

// Stores a newly opened folder, closing the least recently used one when the cache is full.
FolderHandle CFolderHandles::Keep(int side, const std::string& relative, FolderHandle folder) {
    if (slots.size() >= kCapacity) {
        std::size_t oldest = 0;
        for (std::size_t i = 1; i < slots.size(); ++i) {
            if (slots[i].lastUse < slots[oldest].lastUse)
                oldest = i;
        }
        CloseFolder(slots[oldest].folder);
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(oldest));
    }
    slots.push_back(Slot{side, relative, folder, ++clock});
    return folder;
}
