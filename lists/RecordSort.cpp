#include "lists/RecordSort.h"

#include "engine/NameOrder.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace {

// A record reduced to its sort key: a number, or 16 name-order bytes of its text. When the
// key holds all of the text, equal keys mean equal texts and the record is never read.
struct SortEntry {
    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t index;
    bool whole;
};

constexpr std::size_t KeyBytes = 16;

// The records and, where they do not hold them, their names or folders.
struct Records {
    const std::vector<const FileRecord*>& records;
    const std::vector<std::string_view>* texts;

    std::size_t size() const { return records.size(); }
    const FileRecord& operator[](std::size_t i) const { return *records[i]; }
    std::string_view TextOf(std::size_t i, int column) const {
        const FileRecord& record = *records[i];
        if ((column == 0 || column == 1) && texts != nullptr)
            return (*texts)[i];
        if (column == 0)
            return record.name;
        return column == 1 ? std::string_view(record.folder) : std::string_view(record.typeName);
    }
};

bool IsTextColumn(int column) {
    return column == 0 || column == 1 || column == 3;
}

// Folders of one list all start with the same root; the key looks past it.
std::size_t SharedPrefixLength(const Records& records, int column) {
    if (records.size() == 0)
        return 0;
    const std::string_view first = records.TextOf(0, column);
    std::size_t length = first.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string_view text = records.TextOf(i, column);
        length = std::min(length, text.size());
        while (length > 0 && text.compare(0, length, first, 0, length) != 0)
            --length;
    }
    return length;
}

std::uint64_t NumberKey(const FileRecord& record, int column) {
    if (column == 2)
        return record.size;
    if (column == 5)
        return static_cast<std::uint64_t>(record.reason);
    // Signed seconds mapped onto unsigned numbers in the same order.
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(record.modified)) ^
           (std::uint64_t(1) << 63);
}

// Texts that repeat (folders, type names) are ranked once: the distinct texts are sorted and
// each record's key is the rank of its text. False when most texts are distinct.
bool RankRepeatedTexts(const Records& records, int column, std::vector<SortEntry>& entries) {
    const std::size_t limit = records.size() / 2 + 16;
    std::unordered_map<std::string_view, std::uint32_t> ids;
    std::vector<std::string_view> distinct;
    std::vector<std::uint32_t> idOf(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string_view text = records.TextOf(i, column);
        const auto [it, added] = ids.emplace(text, std::uint32_t(distinct.size()));
        if (added) {
            distinct.push_back(text);
            if (distinct.size() > limit)
                return false;
        }
        idOf[i] = it->second;
    }
    std::vector<std::uint32_t> byText(distinct.size());
    std::iota(byText.begin(), byText.end(), 0U);
    std::sort(byText.begin(), byText.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CompareNames(distinct[a], distinct[b]) < 0;
    });
    std::vector<std::uint64_t> rank(distinct.size());
    std::uint64_t current = 0;
    for (std::size_t i = 0; i < byText.size(); ++i) {
        // Texts equal in the name order ("A" and "a") share a rank.
        if (i > 0 && CompareNames(distinct[byText[i - 1]], distinct[byText[i]]) != 0)
            ++current;
        rank[byText[i]] = current;
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        entries[i] = {rank[idOf[i]], 0, std::uint32_t(i), true};
    return true;
}

std::vector<SortEntry> MakeEntries(const Records& records, int column) {
    std::vector<SortEntry> entries(records.size());
    if (column != 0 && IsTextColumn(column) && RankRepeatedTexts(records, column, entries))
        return entries;
    const std::size_t from = IsTextColumn(column) ? SharedPrefixLength(records, column) : 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const FileRecord& record = records[i];
        SortEntry& entry = entries[i];
        entry.index = static_cast<std::uint32_t>(i);
        if (IsTextColumn(column)) {
            const std::string_view text = records.TextOf(i, column);
            entry.high = NameKey8(text, from);
            entry.low = NameKey8(text, from + 8);
            entry.whole = text.size() <= from + KeyBytes;
        } else {
            entry.high = NumberKey(record, column);
            entry.low = 0;
            entry.whole = true;
        }
    }
    return entries;
}

int CompareKeys(const SortEntry& a, const SortEntry& b) {
    if (a.high != b.high)
        return a.high < b.high ? -1 : 1;
    if (a.low != b.low)
        return a.low < b.low ? -1 : 1;
    return 0;
}

} // namespace

std::vector<std::uint32_t> SortOrder(const std::vector<const FileRecord*>& list, int column,
                                     bool ascending, const std::vector<std::string_view>* texts) {
    const Records records{list, texts};
    std::vector<std::uint32_t> order(records.size());
    std::iota(order.begin(), order.end(), 0U);
    if (column < 0 || column > 5)
        return order;
    std::vector<SortEntry> entries = MakeEntries(records, column);
    // The original index breaks ties, which keeps equal records in their order.
    std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
        int result = CompareKeys(a, b);
        if (result == 0 && !(a.whole && b.whole))
            result = CompareNames(records.TextOf(a.index, column), records.TextOf(b.index, column));
        if (result != 0)
            return ascending ? result < 0 : result > 0;
        return a.index < b.index;
    });
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].index;
    return order;
}
