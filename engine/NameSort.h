#pragma once

#include "engine/EntryTable.h"

/// Sorts the entries of `table` by name in the name order (NameOrder.h); entries with equal
/// names keep the order they had. Only the fixed part of each entry moves; names and folders
/// stay where they are.
void SortTableByName(CEntryTable& table);
