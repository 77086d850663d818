#include "lists/ColumnSettings.h"

#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"

namespace {

using Ini::ResultList::kColumnOrder;
using Ini::ResultList::kColumnWidth;
// Widths travel as 16-bit values; anything else in the file is not a width we could show.
constexpr int MaxWidth = 32767;

} // namespace

const char* ColumnWidthKey(int column) {
    return kColumnWidth[column];
}

const char* ColumnOrderKey(int position) {
    return kColumnOrder[position];
}

bool IsColumnPermutation(const std::array<int, 5>& order) {
    bool seen[5] = {false, false, false, false, false};
    for (int column : order) {
        if (column < 0 || column > 4 || seen[column])
            return false;
        seen[column] = true;
    }
    return true;
}

void ReadColumnLayout(std::string_view section, ColumnLayout& layout) {
    for (int i = 0; i < 5; ++i) {
        const int width = GetProfileInt(section, kColumnWidth[i], layout.widths[std::size_t(i)]);
        if (width >= 0 && width <= MaxWidth)
            layout.widths[std::size_t(i)] = width;
    }
    std::array<int, 5> order = layout.order;
    for (int i = 0; i < 5; ++i)
        order[std::size_t(i)] = GetProfileInt(section, kColumnOrder[i], order[std::size_t(i)]);
    if (IsColumnPermutation(order))
        layout.order = order;
}

void WriteColumnLayout(std::string_view section, const ColumnLayout& layout) {
    for (int i = 0; i < 5; ++i)
        WriteProfileInt(section, kColumnWidth[i], layout.widths[std::size_t(i)]);
    for (int i = 0; i < 5; ++i)
        WriteProfileInt(section, kColumnOrder[i], layout.order[std::size_t(i)]);
}
