#pragma once

#include "EntryTable.h"
#include "FileRecord.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// Sorts `files` by name in the name order (NameOrder.h) and returns the folded key of each
/// entry, in the new order. `flags`, one per entry or empty, is put in the same order. Entries
/// with equal names keep the order they had.
std::vector<std::string> SortByName(std::vector<FileRecord>& files,
                                    std::vector<std::uint8_t>& flags);

/// Moves the records `sources` points to (in scan order) into `files`, sorted by name as
/// SortByName sorts, with `flags` (one per source) put in the same order into `sortedFlags`,
/// and returns the keys. The sources are left moved-from; `moved`, when given, is called as
/// soon as neither they nor `sources` and `flags` are needed any more, so that their memory
/// can go before the keys are put in order. Sorting from where a scan put its records saves
/// gathering them in one array first.
std::vector<std::string> SortIntoByName(const std::vector<FileRecord*>& sources,
                                        const std::vector<std::uint8_t>& flags,
                                        std::vector<FileRecord>& files,
                                        std::vector<std::uint8_t>& sortedFlags,
                                        const std::function<void()>& moved = {});

/// Sorts the entries of `table` by name as SortByName sorts (equal names keep their order).
/// Only the fixed part of each entry moves; names and folders stay where they are.
void SortTableByName(CEntryTable& table);
