#pragma once

#include "engine/FileRecord.h"

#include <cstdint>
#include <string_view>
#include <vector>

/// The order in which `records` sort by `column` (0-5), as CompareFileRecords defines it:
/// element i is the index of the record that goes to position i. Records that compare equal
/// keep their relative order. Each record is reduced to a 64-bit key first (the value, or
/// eight name-order bytes after the prefix all strings share), so most comparisons never
/// touch the records; a column out of range leaves the order as it is. `texts`, when given,
/// holds each record's name (column 0) or folder (column 1) for records that do not hold
/// them themselves.
std::vector<std::uint32_t> SortOrder(const std::vector<const FileRecord*>& records, int column,
                                     bool ascending,
                                     const std::vector<std::string_view>* texts = nullptr);
