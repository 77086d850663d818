/*
 * Moves a column layout between memory and one section of the INI profile. Reading takes the
 * layout passed in as its defaults, judging widths one by one but the order as a whole; writing
 * stores the values as they are, without those checks.
 */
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

bool IsColumnPermutation(const std::array<int, kReportColumns>& order) {
    bool seen[kReportColumns] = {};
    for (int column : order) {
        // The range tests must come first, as they keep seen[column] inside the array. With as
        // many elements as columns, no repeat also means that no column is left out.
        if (column < 0 || column >= kReportColumns || seen[column])
            return false;
        seen[column] = true;
    }
    return true;
}

void ReadColumnLayout(std::string_view section, ColumnLayout& layout) {
    for (int i = 0; i < kReportColumns; ++i) {
        const int width = GetProfileInt(section, kColumnWidth[i], layout.widths[std::size_t(i)]);
        if (width >= 0 && width <= MaxWidth)
            layout.widths[std::size_t(i)] = width;
    }
    // Read into a copy, so a rejected order leaves the current one whole. Over the order
    // 0,1,2,3,4,5, a file holding only position 0 = 3 gives 3,1,2,3,4,5; column 3 repeats and the
    // file's order is dropped.
    std::array<int, kReportColumns> order = layout.order;
    for (int i = 0; i < kReportColumns; ++i)
        order[std::size_t(i)] = GetProfileInt(section, kColumnOrder[i], order[std::size_t(i)]);
    if (IsColumnPermutation(order))
        layout.order = order;
    layout.reasonShown =
        GetProfileInt(section, Ini::ResultList::kReasonShown, layout.reasonShown ? 1 : 0) != 0;
}

void WriteColumnLayout(std::string_view section, const ColumnLayout& layout) {
    for (int i = 0; i < kReportColumns; ++i)
        WriteProfileInt(section, kColumnWidth[i], layout.widths[std::size_t(i)]);
    for (int i = 0; i < kReportColumns; ++i)
        WriteProfileInt(section, kColumnOrder[i], layout.order[std::size_t(i)]);
    WriteProfileInt(section, Ini::ResultList::kReasonShown, layout.reasonShown ? 1 : 0);
}
