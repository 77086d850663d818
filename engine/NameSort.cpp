// Sorting a scan's entries by name. An index is sorted, not the entries: most names differ in
// their first eight bytes, which the sort compares as one folded number, and the entries move
// into place once at the end.
#include "engine/NameSort.h"

#include "engine/NameOrder.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

struct SortItem {
    std::uint64_t head;  // the key's first 8 bytes, big-endian, zero-padded
    std::uint32_t index; // the entry's index before sorting
};

} // namespace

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
