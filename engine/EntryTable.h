#pragma once

#include "engine/FileRecord.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

class CEntryTable;

/// The folder path one thread built last from a table (CEntryTable::FolderPath), kept so that
/// building the next one costs only the parts in which the two differ: entries read in name
/// order or in walk order mostly follow each other in one folder or in neighbouring ones. One
/// per thread; it may serve any number of tables, one after the other.
class CFolderPathCache {
private:
    friend class CEntryTable;
    std::uint64_t stamp = 0;          // CEntryTable::stamp of the folders `path` comes from
    std::uint32_t folder = 0;         // the folder whose path `path` is
    std::string path;                 // its path
    std::vector<std::uint32_t> chain; // chain[d]: its parent of depth d (chain[0] the root)
    std::vector<std::uint32_t> below; // scratch: the parts to add
};

/// The entries of one side of a run, stored compactly: each entry's fields in a small fixed
/// record, its name in one shared buffer (NUL-terminated, so it can be passed to openat as it
/// is), its folder as an index into a table of folders that every entry of that folder shares,
/// and which file it is (FileIdentity). A million entries cost about sixty bytes each instead
/// of a FileRecord's hundred and sixty; a FileRecord is made only when one is handed out.
///
/// A folder is kept as its parent folder and its own name, never as its whole path, so that
/// the table grows in proportion to the tree's depth, not to its square (a chain of 100,000
/// folders would otherwise hold 10^10 bytes of paths). A folder's path is built where it is
/// needed (Folder, FolderTo, AppendFolder); folders are compared without building it
/// (SameFolder).
///
/// Read like a vector of FileRecord (size, operator[], iteration, each giving a copy), or
/// field by field without copying (Name, Size, ...), which is what pairing and the readers do.
/// Not thread-safe for writing; concurrent reads are safe.
class CEntryTable {
public:
    /// What the scan learnt about an entry's kind when it stat'ed it.
    enum Kind : std::uint8_t {
        KindUnknown = 0,      ///< Not known (an entry added as a plain FileRecord).
        KindRegular = 1,      ///< A regular file, or a link to one.
        KindSpecial = 2,      ///< Anything else: a folder, a FIFO, a socket, a device.
        KindDanglingLink = 3, ///< A symbolic link whose target does not exist.
    };

    CEntryTable() = default;
    /// A copy with folders of its own (paths cached for `other` are not taken for it).
    CEntryTable(const CEntryTable& other);
    CEntryTable& operator=(const CEntryTable& other);
    /// Takes the entries of `other`, which is left empty.
    CEntryTable(CEntryTable&& other) noexcept;
    CEntryTable& operator=(CEntryTable&& other) noexcept;
    ~CEntryTable() = default;

    /// Appends an entry of the folder `folder` (relative to the root, as in FileRecord). Entries
    /// of one folder are usually appended one after the other, and then share it; a folder
    /// shares its parents with the folder appended before it. `identity` is which file it is
    /// (FileIdentity), not known when left out.
    void Append(std::string_view folder, std::string_view name, std::uint64_t size,
                std::time_t modified, bool isFolder, Kind kind, FileIdentity identity = {});
    /// Appends a copy of `record`, whose kind is not known.
    void push_back(const FileRecord& record) {
        Append(record.folder, record.name, record.size, record.modified, record.isFolder != 0,
               KindUnknown, record.identity);
    }
    /// Appends every entry of `other`, in its order; `other` is left empty.
    void TakeAll(CEntryTable& other);
    /// Puts the entries in the order `order` gives (each index once); names and folders stay.
    void Permute(const std::vector<std::uint32_t>& order);
    /// Removes every entry and frees the memory.
    void clear() noexcept;
    /// Reserves room for `count` entries whose names take `nameBytes` bytes in all.
    void reserve(std::size_t count, std::size_t nameBytes = 0) {
        entries.reserve(count);
        names.reserve(nameBytes + count); // each name's NUL
    }
    /// Bytes the names take, without their NULs.
    std::size_t NameBytes() const noexcept { return names.size() - entries.size(); }

    /// Number of entries.
    std::size_t size() const noexcept { return entries.size(); }
    /// True when there is no entry.
    bool empty() const noexcept { return entries.empty(); }
    /// Entry `i` as a record of its own (the type name left empty).
    FileRecord operator[](std::size_t i) const;
    /// Fills `out` with entry `i`, reusing its strings' memory.
    void CopyTo(std::size_t i, FileRecord& out) const;
    /// The same, its folder built through `cache` (FolderPath).
    void CopyTo(std::size_t i, FileRecord& out, CFolderPathCache& cache) const;

    /// Name of entry `i`; its data is followed by a NUL byte.
    std::string_view Name(std::size_t i) const noexcept {
        return std::string_view(names.data() + entries[i].nameAt, entries[i].nameLength);
    }
    /// Name of entry `i` as a NUL-terminated string.
    const char* NameText(std::size_t i) const noexcept { return names.data() + entries[i].nameAt; }
    /// Folder of entry `i`, relative to the root (FileRecord::folder), built from its parents.
    std::string Folder(std::size_t i) const;
    /// Sets `out` to the folder of entry `i`, reusing its memory.
    void FolderTo(std::size_t i, std::string& out) const;
    /// Folder of entry `i`, built from the one `cache` holds: only the parts in which the two
    /// differ are added. Valid until the next use of `cache`.
    const std::string& FolderPath(std::size_t i, CFolderPathCache& cache) const;
    /// Appends the folder of entry `i` to `out` (after a root, say).
    void AppendFolder(std::size_t i, std::string& out) const;
    /// True when the folder of entry `i` is `folder`, compared without building its path.
    bool FolderIs(std::size_t i, std::string_view folder) const noexcept;
    /// Length in bytes of the folder of entry `i`.
    std::size_t FolderLength(std::size_t i) const noexcept {
        return folders[entries[i].folder].pathLength;
    }
    /// True when entry `i` lies in a folder of the same path as entry `j` of `other` (which may
    /// be this table), compared without building either path.
    bool SameFolder(std::size_t i, const CEntryTable& other, std::size_t j) const noexcept {
        const std::uint32_t a = entries[i].folder;
        const std::uint32_t b = other.entries[j].folder;
        if (numbering != 0 && numbering == other.numbering)
            return pathNumbers[a] == other.pathNumbers[b];
        return SamePath(a, other, b);
    }
    /// A number that equal folder paths share, in any table (a hash of the path): entries whose
    /// keys differ lie in different folders.
    std::uint64_t FolderKey(std::size_t i) const noexcept {
        return folders[entries[i].folder].hash;
    }
    /// Numbers the folders of `a` and `b` so that equal paths, in either table, get one number:
    /// SameFolder then answers between them (and within each) at once, until either changes.
    static void NumberFolders(CEntryTable& a, CEntryTable& b);
    /// Size of entry `i` in bytes; 0 for folders.
    std::uint64_t Size(std::size_t i) const noexcept { return entries[i].size; }
    /// Last-write time of entry `i` (FileRecord::modified).
    std::time_t Modified(std::size_t i) const noexcept {
        return static_cast<std::time_t>(entries[i].modified);
    }
    /// True when entry `i` is a folder.
    bool IsFolder(std::size_t i) const noexcept { return entries[i].isFolder != 0; }
    /// What the scan learnt of entry `i`'s kind.
    Kind KindOf(std::size_t i) const noexcept { return static_cast<Kind>(entries[i].kind); }
    /// Marks entry `i`, a folder, as one the run could not list or search: it never passes.
    void MarkUnread(std::size_t i) noexcept { entries[i].unread = 1; }
    /// True when entry `i` was marked with MarkUnread.
    bool IsUnread(std::size_t i) const noexcept { return entries[i].unread != 0; }
    /// Which file entry `i` is (not known for an entry added as a plain FileRecord without one).
    FileIdentity Identity(std::size_t i) const noexcept {
        return FileIdentity{entries[i].device, entries[i].inode};
    }

    /// Bytes the table holds (for measurements).
    std::size_t Bytes() const noexcept;

    /// Iterates over copies of the entries, as over a vector of FileRecord.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = FileRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = FileRecord;
        const_iterator(const CEntryTable* table_, std::size_t at_) : table(table_), at(at_) {}
        FileRecord operator*() const { return (*table)[at]; }
        const_iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator==(const const_iterator& other) const noexcept { return at == other.at; }
        bool operator!=(const const_iterator& other) const noexcept { return at != other.at; }

    private:
        const CEntryTable* table;
        std::size_t at;
    };
    /// First entry.
    const_iterator begin() const noexcept { return const_iterator(this, 0); }
    /// Past the last entry.
    const_iterator end() const noexcept { return const_iterator(this, entries.size()); }

private:
    struct Entry {
        std::uint64_t size = 0;
        std::int64_t modified = 0;
        std::uint64_t inode = 0;
        std::uint64_t nameAt : 40 = 0;     // offset of the name in `names`: up to 1 TiB of names
        std::uint64_t nameLength : 16 = 0; // file names are at most 255 bytes on Linux
        std::uint64_t isFolder : 1 = 0;
        std::uint64_t kind : 2 = KindUnknown;
        std::uint64_t unread : 1 = 0; // MarkUnread
        std::uint32_t folder = 0;     // index into `folders`
        std::uint32_t device = 0;     // FileIdentity::device, which fits 32 bits (FolderCursor.h)
    };
    static_assert(sizeof(Entry) == 40, "an entry stays small");

    // One folder: its parent and its own part of the path (its name and the separator after
    // it). Folder 0 is the root, with an empty path; a path is split at every separator, so
    // that equal paths have equal chains of names.
    struct FolderPart {
        std::uint64_t hash = 0;       // of the whole path (FNV-1a), continued from the parent's
        std::uint64_t pathLength = 0; // bytes of the whole path
        std::uint64_t nameAt = 0;     // offset of the part in `folderNames`
        std::uint32_t nameLength = 0;
        std::uint32_t parent = 0; // the root is its own parent
        std::uint32_t depth = 0;  // 0 for the root
    };

    std::string_view PartName(const FolderPart& f) const noexcept {
        return std::string_view(folderNames.data() + f.nameAt, f.nameLength);
    }
    void WritePath(std::uint32_t folder, char* out) const noexcept;
    bool SamePath(std::uint32_t a, const CEntryTable& other, std::uint32_t b) const noexcept;
    void StartFolders();
    std::uint32_t AddFolder(std::uint32_t parent, std::string_view part);
    void MoveTo(std::string_view folder);
    void SetLast(std::uint32_t folder);

    std::vector<Entry> entries;
    std::vector<char> names;         // every name, each followed by a NUL
    std::vector<FolderPart> folders; // every folder an entry lies in, and their parents
    std::vector<char> folderNames;   // the parts of the folders
    // The folder appended last (its path, and its chain from the root: chain[d] is its parent
    // of depth d), where the next entry's folder is looked for first.
    std::string lastFolder;
    std::vector<std::uint32_t> chain;
    // Tells these folders apart from those of every other table and of this one before a
    // clear (CFolderPathCache); 0 while there are none.
    std::uint64_t stamp = 0;
    // NumberFolders: the number of each folder's path, shared with the table numbered together
    // with this one (the same `numbering`); 0 when not numbered, or changed since.
    std::vector<std::uint32_t> pathNumbers;
    std::uint64_t numbering = 0;
};
