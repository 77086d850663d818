#pragma once

#include "engine/FileRecord.h"

/// Compares two list records by a column: 0 name, 1 folder, 3 type in the program's name order,
/// 2 size as unsigned 64-bit, 4 modified as signed seconds. Negative, 0 or positive; the sign
/// is flipped when `ascending` is false. Any other column compares equal.
int CompareFileRecords(const FileRecord& a, const FileRecord& b, int column, bool ascending);
