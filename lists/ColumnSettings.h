#pragma once

#include <array>
#include <string_view>

/// Widths and order of the five report columns as kept in the INI file.
struct ColumnLayout {
    std::array<int, 5> widths{}; ///< Width of column 0-4 in pixels.
    std::array<int, 5> order{};  ///< Element i: the column shown at position i from the left.
};

/// The INI keys of column `column`'s width ("ColumnNameWidth" ...).
const char* ColumnWidthKey(int column);
/// The INI key of order element `position` ("ColumnNameIndex" ...).
const char* ColumnOrderKey(int position);
/// True if `order` holds each of 0-4 exactly once.
bool IsColumnPermutation(const std::array<int, 5>& order);
/// Reads `section` over `layout`: a missing key keeps the current value, a width outside
/// 0-32767 is not applied, and an order that is not a permutation of 0-4 is ignored as a whole.
void ReadColumnLayout(std::string_view section, ColumnLayout& layout);
/// Writes the widths and the order under `section`.
void WriteColumnLayout(std::string_view section, const ColumnLayout& layout);
