#pragma once

#include "FileRecord.h"

#include <cstdint>
#include <string>
#include <vector>

/// Sorts `files` by name in the name order (NameOrder.h) and returns the folded key of each
/// entry, in the new order. `flags`, one per entry or empty, is put in the same order. Entries
/// with equal names keep the order they had.
std::vector<std::string> SortByName(std::vector<FileRecord>& files, std::vector<std::uint8_t>& flags);
