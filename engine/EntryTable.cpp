/*
 * Stores scanned entries compactly: fixed-size entries point into one array of name bytes and into
 * a tree of folder parts that know their parent. Append compares a new folder with the last one,
 * held as text in lastFolder and as folder numbers by depth in chain, and adds just the parts that
 * differ; TakeAll merges another table by mapping its folder numbers to numbers here. Reading
 * climbs from an entry's folder through the parents to rebuild the path. Folder 0 is the root with
 * an empty path, and parents precede their children, which the merge and NumberFolders rely on.
 */
#include "engine/EntryTable.h"

#include "engine/PathSeparator.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace {
// The offset of a name is kept in 40 bits.
constexpr std::uint64_t kMostNameBytes = std::uint64_t{1} << 40;
constexpr std::uint64_t kHashStart = 14695981039346656037ull; // FNV-1a, 64 bits
constexpr std::uint64_t kHashPrime = 1099511628211ull;

// Continuing the parent's hash over a part gives the same value as hashing the whole path, so a
// folder's hash covers its full path without the path being built.
std::uint64_t ContinueHash(std::uint64_t hash, std::string_view bytes) noexcept {
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * kHashPrime;
    return hash;
}

// The end of the part of `folder` that starts at `at`: past the next separator, or the end.
std::size_t PartEnd(std::string_view folder, std::size_t at) noexcept {
    const std::size_t separator = folder.find(kPathSeparator, at);
    return separator == std::string_view::npos ? folder.size() : separator + 1;
}

// The number of leading bytes `a` and `b` share.
std::size_t CommonLength(std::string_view a, std::string_view b) noexcept {
    const std::size_t most = std::min(a.size(), b.size());
    constexpr std::size_t kBlock = 64;
    std::size_t at = 0;
    // Whole blocks are skipped first, then the byte loop finds the exact end. With 70 shared bytes
    // of 90, one block reaches 64 and the loop stops at 70.
    while (at + kBlock <= most && std::memcmp(a.data() + at, b.data() + at, kBlock) == 0)
        at += kBlock;
    while (at < most && a[at] == b[at])
        ++at;
    return at;
}

// Stamps start at 1, which leaves 0 to mean a table without folders or without a numbering.
std::uint64_t NewStamp() noexcept {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
} // namespace

// The copy takes a stamp of its own: both tables may add different folders under the same numbers
// later, and a path cache filled from one must not be used for the other. The numbering still fits
// the copied folders and is kept.
CEntryTable::CEntryTable(const CEntryTable& other)
    : entries(other.entries), names(other.names), folders(other.folders),
      folderNames(other.folderNames), lastFolder(other.lastFolder), chain(other.chain),
      stamp(folders.empty() ? 0 : NewStamp()), pathNumbers(other.pathNumbers),
      numbering(other.numbering) {}

CEntryTable& CEntryTable::operator=(const CEntryTable& other) {
    if (this != &other) {
        // Copying first means that a failed allocation leaves this table as it was.
        CEntryTable copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CEntryTable::CEntryTable(CEntryTable&& other) noexcept
    : entries(std::move(other.entries)), names(std::move(other.names)),
      folders(std::move(other.folders)), folderNames(std::move(other.folderNames)),
      lastFolder(std::move(other.lastFolder)), chain(std::move(other.chain)), stamp(other.stamp),
      pathNumbers(std::move(other.pathNumbers)), numbering(other.numbering) {
    // The stamp moved along with the folders, so caches filled from the source fit the new owner;
    // clearing resets the source's own stamp and numbering, which a move of plain numbers leaves
    // behind.
    other.clear();
}

CEntryTable& CEntryTable::operator=(CEntryTable&& other) noexcept {
    if (this != &other) {
        entries = std::move(other.entries);
        names = std::move(other.names);
        folders = std::move(other.folders);
        folderNames = std::move(other.folderNames);
        lastFolder = std::move(other.lastFolder);
        chain = std::move(other.chain);
        stamp = other.stamp;
        pathNumbers = std::move(other.pathNumbers);
        numbering = other.numbering;
        other.clear();
    }
    return *this;
}

void CEntryTable::StartFolders() {
    stamp = NewStamp();
    numbering = 0;
    // The root is its own parent at depth 0, with no name bytes. Loops up the tree therefore end
    // at number 0, not at a missing parent.
    folders.assign(1, FolderPart{kHashStart, 0, 0, 0, 0, 0});
    folderNames.clear();
    lastFolder.clear();
    chain.assign(1, 0);
}

std::uint32_t CEntryTable::AddFolder(std::uint32_t parent, std::string_view part) {
    if (folders.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many folders");
    if (part.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("folder name too long");
    numbering = 0; // a new folder has no number
    // This reference is read before the push_back below, which may move the array and leave it
    // dangling.
    const FolderPart& up = folders[parent];
    FolderPart f;
    f.hash = ContinueHash(up.hash, part);
    f.pathLength = up.pathLength + part.size();
    f.nameAt = folderNames.size();
    f.nameLength = static_cast<std::uint32_t>(part.size());
    f.parent = parent;
    f.depth = up.depth + 1;
    folderNames.insert(folderNames.end(), part.begin(), part.end());
    folders.push_back(f);
    return static_cast<std::uint32_t>(folders.size() - 1);
}

// Makes `folder` the last folder: the parts it shares with the last one are kept, the others
// added. Should an addition fail, the last folder is what was reached.
void CEntryTable::MoveTo(std::string_view folder) {
    // The deepest folder of the chain whose whole path begins `folder`: a part that ends with a
    // separator within the bytes both share ends a part of `folder` too.
    const std::size_t common = CommonLength(folder, lastFolder);
    // Example: after "a/b/c/" the folder "a/bd/" shares 3 bytes. The paths of length 6 and 4 are
    // too long, "a/" with 2 fits, so only "bd/" is added. Without the separator test a last folder
    // "a" would wrongly become the parent of the rest of "ab/".
    std::size_t depth = chain.size() - 1;
    while (depth > 0) {
        const FolderPart& f = folders[chain[depth]];
        if (f.pathLength <= common && folderNames[f.nameAt + f.nameLength - 1] == kPathSeparator)
            break;
        --depth;
    }
    std::size_t at = static_cast<std::size_t>(folders[chain[depth]].pathLength);
    chain.resize(depth + 1);
    lastFolder.resize(at);
    while (at < folder.size()) {
        const std::size_t end = PartEnd(folder, at);
        const std::string_view part = folder.substr(at, end - at);
        const std::uint32_t added = AddFolder(chain.back(), part);
        chain.push_back(added);
        lastFolder.append(part);
        at = end;
    }
}

// Makes `folder`, already in the table, the last folder.
void CEntryTable::SetLast(std::uint32_t folder) {
    // The chain is indexed by depth, so it can be filled from the folder upwards; slot 0 already
    // holds the root.
    chain.assign(folders[folder].depth + 1, 0);
    for (std::uint32_t f = folder; f != 0; f = folders[f].parent)
        chain[folders[f].depth] = f;
    lastFolder.resize(static_cast<std::size_t>(folders[folder].pathLength));
    WritePath(folder, lastFolder.data());
}

void CEntryTable::Append(std::string_view folder, std::string_view name, std::uint64_t size,
                         std::time_t modified, bool isFolder, Kind kind, FileIdentity identity) {
    if (name.size() > std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("entry name too long");
    // The comparison includes equality because the terminator needs one byte more than the name.
    if (names.size() + name.size() >= kMostNameBytes)
        throw std::length_error("too many entry names");
    if (folders.empty())
        StartFolders();
    // Further entries of the same folder skip the search and reuse the end of the chain. An empty
    // folder text right after StartFolders matches too and yields the root.
    if (folder != lastFolder)
        MoveTo(folder);
    Entry e;
    e.size = size;
    e.modified = static_cast<std::int64_t>(modified);
    e.nameAt = names.size();
    e.folder = chain.back();
    e.nameLength = static_cast<std::uint16_t>(name.size());
    e.isFolder = isFolder ? 1 : 0;
    e.kind = kind;
    e.device = static_cast<std::uint32_t>(identity.device);
    e.inode = identity.inode;
    // The name first: should the entry not fit, only unused name bytes remain.
    names.insert(names.end(), name.begin(), name.end());
    // The terminator is not counted in nameLength: after "ab" at offset 0, the next name starts at
    // 3.
    names.push_back('\0');
    entries.push_back(e);
}

// Moves the entries of the other table behind those here, in their order, and leaves the other
// table empty. An empty table with less room just swaps arrays; otherwise folders are mapped
// first, because the copied entries need their new numbers.
void CEntryTable::TakeAll(CEntryTable& other) {
    if (entries.empty() && entries.capacity() < other.entries.size() &&
        names.capacity() < other.names.size()) {
        entries.swap(other.entries);
        names.swap(other.names);
        folders.swap(other.folders);
        folderNames.swap(other.folderNames);
        lastFolder.swap(other.lastFolder);
        chain.swap(other.chain);
        std::swap(stamp, other.stamp);
        pathNumbers.swap(other.pathNumbers);
        std::swap(numbering, other.numbering);
        other.clear();
        return;
    }
    if (other.entries.empty()) {
        other.clear();
        return;
    }
    // With no entries here, leftover folders are dropped as well, since nothing refers to them.
    if (entries.empty() || folders.empty())
        StartFolders();
    // The other table's folders, parents first, each found among the parents of the folder
    // appended last here (a walker started below a folder another one walked) or added.
    std::vector<std::uint32_t> mapped(other.folders.size(), 0);
    // Number 0 maps to the root on both sides. A parent has a lower number than its child, so its
    // mapping is known by now.
    for (std::size_t f = 1; f < other.folders.size(); ++f) {
        const FolderPart& part = other.folders[f];
        const std::uint32_t parent = mapped[part.parent];
        const std::size_t depth = part.depth;
        if (chain.size() < depth || chain[depth - 1] != parent)
            SetLast(parent);
        // Only the folder in the chain is compared, not the parent's other children. A path met
        // earlier elsewhere may be added again, so different numbers can stand for equal paths;
        // SamePath and NumberFolders settle that.
        if (chain.size() > depth && PartName(folders[chain[depth]]) == other.PartName(part)) {
            mapped[f] = chain[depth];
            continue;
        }
        mapped[f] = AddFolder(parent, other.PartName(part));
        // Just the chain follows the added folder here; the SetLast after the loops brings
        // lastFolder back in line with it.
        chain.resize(depth);
        chain.push_back(mapped[f]);
    }
    const std::uint64_t nameBase = names.size();
    // Growing at least twofold keeps repeated merges from reallocating each time: with room for
    // 100, 90 used and 20 to come, the new room is 200.
    if (entries.capacity() < entries.size() + other.entries.size())
        entries.reserve(std::max(entries.size() + other.entries.size(), 2 * entries.capacity()));
    names.insert(names.end(), other.names.begin(), other.names.end());
    for (Entry e : other.entries) {
        // Offsets shift by the bytes that were here before: 12 becomes 512 when 500 were present.
        e.nameAt += nameBase;
        e.folder = mapped[e.folder];
        entries.push_back(e);
    }
    // The last folder is now the other table's, so an Append that continues there finds its chain.
    SetLast(mapped[other.chain.back()]);
    other.clear();
}

// The order gives old indexes in their new sequence: {2, 0, 1} puts the third entry first. Names
// and folders stay in place, so the stamp and any path cache remain valid.
void CEntryTable::Permute(const std::vector<std::uint32_t>& order) {
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const std::uint32_t index : order)
        sorted.push_back(entries[index]);
    entries.swap(sorted);
}

void CEntryTable::clear() noexcept {
    // Swapping with an empty temporary gives the memory back; clearing a vector would keep its
    // capacity.
    std::vector<Entry>().swap(entries);
    std::vector<char>().swap(names);
    std::vector<FolderPart>().swap(folders);
    std::vector<char>().swap(folderNames);
    std::string().swap(lastFolder);
    std::vector<std::uint32_t>().swap(chain);
    stamp = 0;
    std::vector<std::uint32_t>().swap(pathNumbers);
    numbering = 0;
}

FileRecord CEntryTable::operator[](std::size_t i) const {
    FileRecord record;
    CopyTo(i, record);
    return record;
}

void CEntryTable::CopyTo(std::size_t i, FileRecord& out) const {
    const Entry& e = entries[i];
    out.name.assign(names.data() + e.nameAt, e.nameLength);
    FolderTo(i, out.folder);
    out.size = e.size;
    out.typeName.clear();
    out.modified = static_cast<std::time_t>(e.modified);
    out.isFolder = e.isFolder;
    out.identity = FileIdentity{e.device, e.inode};
}

void CEntryTable::CopyTo(std::size_t i, FileRecord& out, CFolderPathCache& cache) const {
    const Entry& e = entries[i];
    out.name.assign(names.data() + e.nameAt, e.nameLength);
    out.folder = FolderPath(i, cache);
    out.size = e.size;
    out.typeName.clear();
    out.modified = static_cast<std::time_t>(e.modified);
    out.isFolder = e.isFolder;
    out.identity = FileIdentity{e.device, e.inode};
}

// Returns a reference into the cache, which the next call with the same cache may overwrite.
// Neighbouring entries of one folder cost a single comparison.
const std::string& CEntryTable::FolderPath(std::size_t i, CFolderPathCache& cache) const {
    const std::uint32_t folder = entries[i].folder;
    // Another stamp means other folders, so the cache restarts at the root. Added folders need no
    // new stamp, because existing numbers keep their paths.
    if (cache.stamp != stamp) {
        cache.stamp = stamp;
        cache.folder = 0;
        cache.path.clear();
        cache.chain.assign(1, 0);
    }
    if (cache.folder == folder)
        return cache.path;
    // Up to the deepest folder the two paths share (the root at least), then down again.
    std::uint32_t shared = folder;
    // From "a/b/" to "a/c/d/" this collects "d/" and "c/" and stops at "a/", which is in the
    // cached chain. The path is cut to 2 bytes, then the parts are appended from the back of the
    // list, "c/" first.
    while (folders[shared].depth >= cache.chain.size() ||
           cache.chain[folders[shared].depth] != shared) {
        cache.below.push_back(shared);
        shared = folders[shared].parent;
    }
    cache.chain.resize(folders[shared].depth + 1);
    cache.path.resize(static_cast<std::size_t>(folders[shared].pathLength));
    while (!cache.below.empty()) {
        const std::uint32_t part = cache.below.back();
        cache.below.pop_back();
        cache.chain.push_back(part);
        cache.path.append(PartName(folders[part]));
    }
    cache.folder = folder;
    return cache.path;
}

// Writes the path of `folder` to `out` (pathLength bytes), last part first.
void CEntryTable::WritePath(std::uint32_t folder, char* out) const noexcept {
    for (std::uint32_t f = folder; f != 0;) {
        const FolderPart& part = folders[f];
        // A part ends where its path ends: in "a/bc/" the last part has 3 of 5 bytes and goes to
        // offset 2. No terminator is written.
        std::memcpy(out + (part.pathLength - part.nameLength), folderNames.data() + part.nameAt,
                    part.nameLength);
        f = part.parent;
    }
}

std::string CEntryTable::Folder(std::size_t i) const {
    std::string out;
    FolderTo(i, out);
    return out;
}

void CEntryTable::FolderTo(std::size_t i, std::string& out) const {
    out.clear();
    AppendFolder(i, out);
}

void CEntryTable::AppendFolder(std::size_t i, std::string& out) const {
    const std::uint32_t folder = entries[i].folder;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(folders[folder].pathLength));
    WritePath(folder, out.data() + at);
}

bool CEntryTable::FolderIs(std::size_t i, std::string_view folder) const noexcept {
    std::uint32_t f = entries[i].folder;
    // Equal lengths also keep the positions below inside the given text; a position past its end
    // would make compare throw in a noexcept function.
    if (folders[f].pathLength != folder.size())
        return false;
    for (; f != 0; f = folders[f].parent) {
        const FolderPart& part = folders[f];
        if (folder.compare(static_cast<std::size_t>(part.pathLength - part.nameLength),
                           part.nameLength, PartName(part)) != 0)
            return false;
    }
    return true;
}

bool CEntryTable::SamePath(std::uint32_t a, const CEntryTable& other,
                           std::uint32_t b) const noexcept {
    // Unequal hashes or lengths prove different paths without a walk; equal ones prove nothing
    // yet, as hashes can collide.
    if (folders[a].hash != other.folders[b].hash ||
        folders[a].pathLength != other.folders[b].pathLength)
        return false;
    // Equal paths are split into the same parts: the chains are compared part by part.
    while (a != 0 && b != 0) {
        // Within one table, reaching the same folder means that the remaining parents are the same
        // too.
        if (this == &other && a == b)
            return true;
        const FolderPart& x = folders[a];
        const FolderPart& y = other.folders[b];
        if (x.depth != y.depth || PartName(x) != other.PartName(y))
            return false;
        a = x.parent;
        b = y.parent;
    }
    return a == 0 && b == 0;
}

namespace {
// A folder as NumberFolders looks it up: the number of its parent's path and its own part.
struct NumberedPart {
    std::uint32_t parent = 0;
    // Points into a table's folderNames, so neither table may change its folders while the map is
    // in use.
    std::string_view name;
    bool operator==(const NumberedPart&) const = default;
};
struct NumberedPartHash {
    std::size_t operator()(const NumberedPart& p) const noexcept {
        return static_cast<std::size_t>(ContinueHash(kHashStart ^ p.parent, p.name));
    }
};
} // namespace

// Gives equal paths equal numbers in both tables, also where one table holds a path twice. The
// parent's number stands for its whole path, so comparing one part per folder is enough.
void CEntryTable::NumberFolders(CEntryTable& a, CEntryTable& b) {
    const std::uint64_t numbering = NewStamp();
    std::unordered_map<NumberedPart, std::uint32_t, NumberedPartHash> numbers;
    numbers.reserve(a.folders.size() + b.folders.size());
    for (CEntryTable* table : {&a, &b}) {
        table->pathNumbers.assign(table->folders.size(), 0);
        // Parents come before their folders: the root is number 0 in both.
        for (std::size_t f = 1; f < table->folders.size(); ++f) {
            const FolderPart& part = table->folders[f];
            const NumberedPart key{table->pathNumbers[part.parent], table->PartName(part)};
            // A known key keeps its number, a new one gets the next, counted from 1 because 0 is
            // the root. With "x/" and "x/y/" in a, and "x/" and "x/z/" in b, the numbers are 1, 2
            // and 1, 3.
            const auto found =
                numbers.emplace(key, static_cast<std::uint32_t>(numbers.size() + 1)).first;
            table->pathNumbers[f] = found->second;
        }
    }
    // The shared value marks the two tables as numbered together; AddFolder sets it back to 0.
    a.numbering = numbering;
    b.numbering = numbering;
}

std::size_t CEntryTable::Bytes() const noexcept {
    // Counts reserved room, not just used room. A string capacity up to 15 is taken as lying
    // inside the object and adds nothing.
    return entries.capacity() * sizeof(Entry) + names.capacity() +
           folders.capacity() * sizeof(FolderPart) + folderNames.capacity() +
           (lastFolder.capacity() > 15 ? lastFolder.capacity() + 1 : 0) +
           chain.capacity() * sizeof(std::uint32_t) +
           pathNumbers.capacity() * sizeof(std::uint32_t);
}
