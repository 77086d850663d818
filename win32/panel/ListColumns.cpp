#include "ListColumns.h"

#include "lists/ColumnSettings.h"
#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"

#include <commctrl.h>

#include <iterator>
#include <vector>

namespace {

// The settings' column of each title, in the settings' order (name, folder, size, type,
// modified); the reason column has no title in this window.
constexpr UINT kTitles[] = {IDS_COL_NAME, IDS_COL_FOLDER, IDS_COL_SIZE, IDS_COL_TYPE, IDS_COL_DATE};

int ColumnCount(HWND list) {
    const HWND header = ListView_GetHeader(list);
    const int count = header != nullptr ? Header_GetItemCount(header) : 0;
    return count > 0 ? count : 0;
}

// The settings' column shown by view column `index`, or -1 for a column it does not know.
int LayoutColumnOf(HWND list, int index) {
    wchar_t title[128] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = 128;
    if (!SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(&column)))
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(kTitles)); ++i) {
        if (LoadResourceText(kTitles[i]) == title)
            return i;
    }
    return -1;
}

// The view's current widths and order in the settings' terms; columns the view lacks keep
// `layout`'s values and follow the shown ones in the order.
void ReadView(HWND list, ColumnLayout& layout, std::vector<int>& layoutOf) {
    const int count = ColumnCount(list);
    layoutOf.assign(static_cast<std::size_t>(count), -1);
    for (int v = 0; v < count; ++v) {
        layoutOf[std::size_t(v)] = LayoutColumnOf(list, v);
        if (layoutOf[std::size_t(v)] >= 0)
            layout.widths[std::size_t(layoutOf[std::size_t(v)])] = ListView_GetColumnWidth(list, v);
    }
    std::vector<int> viewOrder(static_cast<std::size_t>(count));
    if (count > 0)
        ListView_GetColumnOrderArray(list, count, viewOrder.data());
    std::array<bool, kReportColumns> placed{};
    std::size_t position = 0;
    for (int v : viewOrder) {
        const int l = v >= 0 && v < count ? layoutOf[std::size_t(v)] : -1;
        if (l >= 0 && !placed[std::size_t(l)]) {
            layout.order[position++] = l;
            placed[std::size_t(l)] = true;
        }
    }
    for (int l = 0; l < kReportColumns; ++l) {
        if (!placed[std::size_t(l)])
            layout.order[position++] = l;
    }
}

} // namespace

void LoadListColumns(HWND list, std::string_view section) {
    ColumnLayout layout;
    std::vector<int> layoutOf;
    ReadView(list, layout, layoutOf);
    ReadColumnLayout(section, layout);
    const int count = static_cast<int>(layoutOf.size());
    for (int v = 0; v < count; ++v) {
        if (layoutOf[std::size_t(v)] >= 0)
            ListView_SetColumnWidth(list, v, layout.widths[std::size_t(layoutOf[std::size_t(v)])]);
    }
    // The stored order, narrowed to the columns this view shows; columns it does not know keep
    // their places after them.
    std::vector<int> order;
    for (int l : layout.order) {
        for (int v = 0; v < count; ++v) {
            if (layoutOf[std::size_t(v)] == l)
                order.push_back(v);
        }
    }
    for (int v = 0; v < count; ++v) {
        if (layoutOf[std::size_t(v)] < 0)
            order.push_back(v);
    }
    if (count > 0)
        ListView_SetColumnOrderArray(list, count, order.data());
}

void SaveListColumns(HWND list, std::string_view section) {
    ColumnLayout layout;
    for (int i = 0; i < kReportColumns; ++i)
        layout.order[std::size_t(i)] = i;
    // Columns this view does not show keep what the file says of them.
    ReadColumnLayout(section, layout);
    std::vector<int> layoutOf;
    ReadView(list, layout, layoutOf);
    WriteColumnLayout(section, layout);
}
