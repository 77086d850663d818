#pragma once

#include <array>
#include <string_view>

/// Number of report columns: name, folder, size, type, modified, reason.
inline constexpr int kReportColumns = 6;

/// Widths, order and the reason column's visibility as kept in the INI file.
struct ColumnLayout {
    std::array<int, kReportColumns> widths{}; ///< Width of column 0-5 in pixels.
    std::array<int, kReportColumns> order{}; ///< Element i: the column at position i from the left.
    bool reasonShown = false;                ///< The reason column (5) is shown.
};

/// The INI keys of column `column`'s width ("ColumnNameWidth" ...).
const char* ColumnWidthKey(int column);
/// The INI key of order element `position` ("ColumnNameIndex" ...).
const char* ColumnOrderKey(int position);
/// True if `order` holds each of 0-5 exactly once.
bool IsColumnPermutation(const std::array<int, kReportColumns>& order);
/// Reads `section` over `layout`: a missing key keeps the current value, a width outside
/// 0-32767 is not applied, and an order that is not a permutation of 0-5 is ignored as a whole
/// (a file written before the reason column had no key for it: it stays last).
void ReadColumnLayout(std::string_view section, ColumnLayout& layout);
/// Writes the widths, the order and the reason column's visibility under `section`.
void WriteColumnLayout(std::string_view section, const ColumnLayout& layout);
