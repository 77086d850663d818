// Sorting a scan's entries by name. Records are large and the name order folds every byte it
// compares, so an index is sorted instead, on keys folded once, and the records are moved into
// place once at the end. Most names differ in their first eight bytes, which the sort compares
// as one number.
#include "NameSort.h"

#include "NameOrder.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

struct SortItem {
    std::uint64_t head;  // the key's first 8 bytes, big-endian, zero-padded
    std::uint32_t index; // the entry's index before sorting
};

std::string_view Tail(const std::string& key) noexcept {
    return std::string_view(key).substr(std::min<std::size_t>(8, key.size()));
}

// Equal heads mean equal first 8 bytes (names hold no zero byte, so padding cannot tie with a
// byte): the rest of the keys decides, then the index.
bool Before(const SortItem& a, const SortItem& b, const std::vector<std::string>& keys) noexcept {
    if (a.head != b.head)
        return a.head < b.head;
    const int order = Tail(keys[a.index]).compare(Tail(keys[b.index]));
    return order != 0 ? order < 0 : a.index < b.index;
}

template <typename T> void Permute(std::vector<T>& values, const std::vector<SortItem>& order) {
    std::vector<T> sorted;
    sorted.reserve(values.size());
    for (const SortItem& item : order)
        sorted.push_back(std::move(values[item.index]));
    values.swap(sorted);
}

// Keys of every entry (in `keys`, entry order) and the sorted index over them.
template <typename NameOf>
std::vector<SortItem> SortedOrder(std::size_t count, NameOf nameOf,
                                  std::vector<std::string>& keys) {
    keys.reserve(count);
    std::vector<SortItem> order;
    order.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back(FoldedName(nameOf(i)));
        order.push_back(SortItem{NameKey8(keys.back()), static_cast<std::uint32_t>(i)});
    }
    std::sort(order.begin(), order.end(),
              [&keys](const SortItem& a, const SortItem& b) { return Before(a, b, keys); });
    return order;
}

} // namespace

std::vector<std::string> SortByName(std::vector<FileRecord>& files,
                                    std::vector<std::uint8_t>& flags) {
    std::vector<std::string> keys;
    const std::vector<SortItem> order = SortedOrder(
        files.size(), [&files](std::size_t i) -> const std::string& { return files[i].name; },
        keys);
    Permute(files, order);
    Permute(keys, order);
    if (flags.size() == files.size())
        Permute(flags, order);
    return keys;
}

std::vector<std::string> SortIntoByName(const std::vector<FileRecord*>& sources,
                                        const std::vector<std::uint8_t>& flags,
                                        std::vector<FileRecord>& files,
                                        std::vector<std::uint8_t>& sortedFlags,
                                        const std::function<void()>& moved) {
    std::vector<std::string> keys;
    const std::vector<SortItem> order = SortedOrder(
        sources.size(),
        [&sources](std::size_t i) -> const std::string& { return sources[i]->name; }, keys);
    files.clear();
    files.reserve(sources.size());
    for (const SortItem& item : order)
        files.push_back(std::move(*sources[item.index]));
    sortedFlags.clear();
    sortedFlags.reserve(flags.size());
    for (const SortItem& item : order)
        sortedFlags.push_back(flags[item.index]);
    if (moved)
        moved(); // the sources may go before the keys are copied into order
    Permute(keys, order);
    return keys;
}

void SortTableByName(CEntryTable& table) {
    std::vector<SortItem> order;
    order.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        order.push_back(SortItem{NameKey8(table.Name(i)), static_cast<std::uint32_t>(i)});
    // Equal heads: the names' rest from byte 8 decides (no name holds a NUL), then the index.
    std::sort(order.begin(), order.end(), [&table](const SortItem& a, const SortItem& b) {
        if (a.head != b.head)
            return a.head < b.head;
        const std::string_view x = table.Name(a.index);
        const std::string_view y = table.Name(b.index);
        const int rest = CompareNames(x.substr(std::min<std::size_t>(8, x.size())),
                                      y.substr(std::min<std::size_t>(8, y.size())));
        return rest != 0 ? rest < 0 : a.index < b.index;
    });
    std::vector<std::uint32_t> indexes;
    indexes.reserve(order.size());
    for (const SortItem& item : order)
        indexes.push_back(item.index);
    std::vector<SortItem>().swap(order);
    table.Permute(indexes);
}
