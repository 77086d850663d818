#include "engine/EntryTable.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {
// The offset of a name is kept in 40 bits.
constexpr std::uint64_t kMostNameBytes = std::uint64_t{1} << 40;
} // namespace

void CEntryTable::Append(const std::string& folder, std::string_view name, std::uint64_t size,
                         std::time_t modified, bool isFolder, Kind kind, FileIdentity identity) {
    if (name.size() > std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("entry name too long");
    if (names.size() + name.size() >= kMostNameBytes)
        throw std::length_error("too many entry names");
    if (folders.empty() || folders.back() != folder) {
        if (folders.size() >= std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("too many folders");
        folders.push_back(folder);
    }
    Entry e;
    e.size = size;
    e.modified = static_cast<std::int64_t>(modified);
    e.nameAt = names.size();
    e.folder = static_cast<std::uint32_t>(folders.size() - 1);
    e.nameLength = static_cast<std::uint16_t>(name.size());
    e.isFolder = isFolder ? 1 : 0;
    e.kind = kind;
    e.device = static_cast<std::uint32_t>(identity.device);
    e.inode = identity.inode;
    // The name first: should the entry not fit, only unused name bytes remain.
    names.insert(names.end(), name.begin(), name.end());
    names.push_back('\0');
    entries.push_back(e);
}

void CEntryTable::TakeAll(CEntryTable& other) {
    if (entries.empty() && entries.capacity() < other.entries.size() &&
        names.capacity() < other.names.size()) {
        entries.swap(other.entries);
        names.swap(other.names);
        folders.swap(other.folders);
        other.clear();
        return;
    }
    if (entries.empty() && !folders.empty())
        folders.clear();
    const std::uint64_t nameBase = names.size();
    // The folder last appended here may go on in `other` (a walker started where another left).
    const bool joins =
        !folders.empty() && !other.folders.empty() && folders.back() == other.folders.front();
    const std::uint32_t folderBase = static_cast<std::uint32_t>(folders.size()) - (joins ? 1 : 0);
    if (entries.capacity() < entries.size() + other.entries.size())
        entries.reserve(std::max(entries.size() + other.entries.size(), 2 * entries.capacity()));
    names.insert(names.end(), other.names.begin(), other.names.end());
    for (std::size_t f = joins ? 1 : 0; f < other.folders.size(); ++f)
        folders.push_back(std::move(other.folders[f]));
    for (Entry e : other.entries) {
        e.nameAt += nameBase;
        e.folder += folderBase;
        entries.push_back(e);
    }
    other.clear();
}

void CEntryTable::Permute(const std::vector<std::uint32_t>& order) {
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const std::uint32_t index : order)
        sorted.push_back(entries[index]);
    entries.swap(sorted);
}

void CEntryTable::clear() noexcept {
    std::vector<Entry>().swap(entries);
    std::vector<char>().swap(names);
    std::vector<std::string>().swap(folders);
}

FileRecord CEntryTable::operator[](std::size_t i) const {
    FileRecord record;
    CopyTo(i, record);
    return record;
}

void CEntryTable::CopyTo(std::size_t i, FileRecord& out) const {
    const Entry& e = entries[i];
    out.name.assign(names.data() + e.nameAt, e.nameLength);
    out.folder = folders[e.folder];
    out.size = e.size;
    out.typeName.clear();
    out.modified = static_cast<std::time_t>(e.modified);
    out.isFolder = e.isFolder;
    out.identity = FileIdentity{e.device, e.inode};
}

std::size_t CEntryTable::Bytes() const noexcept {
    std::size_t bytes = entries.capacity() * sizeof(Entry) + names.capacity() +
                        folders.capacity() * sizeof(std::string);
    for (const std::string& folder : folders)
        bytes += folder.capacity() > 15 ? folder.capacity() + 1 : 0;
    return bytes;
}
