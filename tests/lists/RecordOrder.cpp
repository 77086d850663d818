/*
 * Compares two file records by one column. The column picks a field comparison in ascending sense,
 * whose sign is then flipped for descending order, so ties stay ties both ways.
 */
#include "RecordOrder.h"

#include "engine/NameOrder.h"

namespace {

template <typename T> int CompareValues(T a, T b) {
    // Comparing instead of subtracting keeps unsigned 64-bit sizes from wrapping: 0 against the
    // maximum gives -1.
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareAscending(const FileRecord& a, const FileRecord& b, int column) {
    switch (column) {
    case 0:
        return CompareNames(a.name, b.name);
    case 1:
        return CompareNames(a.folder, b.folder);
    case 2:
        return CompareValues(a.size, b.size);
    case 3:
        return CompareNames(a.typeName, b.typeName);
    case 4:
        return CompareValues(a.modified, b.modified);
    default:
        return 0;
    }
}

} // namespace

int CompareFileRecords(const FileRecord& a, const FileRecord& b, int column, bool ascending) {
    const int result = CompareAscending(a, b, column);
    return ascending ? result : -result;
}
