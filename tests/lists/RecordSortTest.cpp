// The keyed sort of the result lists against the plain record comparison it stands in for.
#include "lists/RecordSort.h"
#include "RecordOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Texts built to defeat shortcuts: shared roots, differences after the first 16 bytes, Latin
// case variants that are equal, Cyrillic case variants that are not, prefixes of each other.
const std::vector<std::string> Pieces = {"a",
                                         "A",
                                         "ab",
                                         "AB",
                                         "abc",
                                         "b",
                                         "Z",
                                         "_",
                                         "~",
                                         "0",
                                         "9",
                                         "\xd0\xaf",
                                         "\xd0\xb0",
                                         "\xd0\x90",
                                         "report_2024_final_",
                                         "report_2024_final_X",
                                         "report_2024_final_x",
                                         "very/long/shared/folder/name/",
                                         "very/long/shared/folder/name/b/"};

// Fills `count` records from one seeded generator, so a failing case comes up again on the next
// run of the same build.
std::vector<FileRecord> Generate(std::size_t count, std::uint64_t seed, const std::string& root) {
    std::mt19937_64 random(seed);
    // The values straddle 32 bits: 4294967297 cut to 32 bits would tie with 1. The top two would
    // turn negative if read as signed.
    const std::uint64_t sizes[] = {0,
                                   1,
                                   1023,
                                   4294967295ULL,
                                   4294967296ULL,
                                   4294967297ULL,
                                   std::numeric_limits<std::uint64_t>::max(),
                                   1ULL << 63};
    // Both ends of time_t and the step from -1 to 0 are included, so a comparison that subtracts
    // times or drops their sign gives a wrong order.
    const std::time_t times[] = {std::numeric_limits<std::time_t>::min(), -1, 0, 1, 1709658429,
                                 std::numeric_limits<std::time_t>::max()};
    std::vector<FileRecord> records(count);
    for (FileRecord& r : records) {
        const auto piece = [&] { return Pieces[random() % Pieces.size()]; };
        // One piece or two joined allow at most 19 + 19 * 19 = 380 different names, so 3000
        // records must hold equal ones and the order among ties gets tested too.
        r.name = piece() + ((random() % 3) ? piece() : std::string());
        r.folder = root + piece() + "/";
        r.typeName = (random() % 4) ? piece() : std::string("Изображение PNG");
        r.size = (random() % 2) ? sizes[random() % std::size(sizes)] : random();
        // The random half lies between -2000000000 and 1999999999, so times before and after zero
        // are mixed.
        r.modified = (random() % 2)
                         ? times[random() % std::size(times)]
                         : std::time_t(std::int64_t(random() % 4000000000ULL) - 2000000000);
    }
    return records;
}

// Sorts indices, not records. The stable sort leaves equal records in index order, in descending
// order too, because flipping the sign of 0 still gives 0.
std::vector<std::uint32_t> ReferenceOrder(const std::vector<FileRecord>& records, int column,
                                          bool ascending) {
    std::vector<std::uint32_t> order(records.size());
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CompareFileRecords(records[a], records[b], column, ascending) < 0;
    });
    return order;
}

// The pointers refer into `records`, which must outlive them and must not be resized while they
// are in use.
std::vector<const FileRecord*> Pointers(const std::vector<FileRecord>& records) {
    std::vector<const FileRecord*> pointers;
    for (const FileRecord& r : records)
        pointers.push_back(&r);
    return pointers;
}

TEST(RecordSort, AgreesWithTheRecordComparison) {
    // Few records (mostly repeated texts) and many (mostly distinct ones) take different paths.
    for (std::size_t count : {0u, 1u, 2u, 40u, 3000u}) {
        for (const std::string root : {"", "/home/user/compare/"}) {
            // The seed differs for each pairing, for example 40 without the root and 40 + 19 = 59
            // with it. The long root makes all folders of that run share their first 19 bytes.
            const std::vector<FileRecord> records = Generate(count, count + root.size(), root);
            for (int column = 0; column < 5; ++column)
                for (bool ascending : {true, false})
                    EXPECT_EQ(SortOrder(Pointers(records), column, ascending),
                              ReferenceOrder(records, column, ascending))
                        << "count " << count << " root '" << root << "' column " << column
                        << (ascending ? " up" : " down");
        }
    }
}

TEST(RecordSort, DistinctNamesLongerThanTheKey) {
    std::vector<FileRecord> records(500);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The shared start is 24 bytes long, so the first 16 bytes decide nothing. 7919 has no
        // factor in common with 1000, so the 500 numbers are all different and come in mixed
        // order: 0, 919, 838 and so on.
        records[i].name = "same-sixteen-byte-start-" + std::to_string((i * 7919) % 1000);
        records[i].folder = "/r/" + std::to_string(i) + "/";
    }
    for (int column : {0, 1})
        for (bool ascending : {true, false})
            EXPECT_EQ(SortOrder(Pointers(records), column, ascending),
                      ReferenceOrder(records, column, ascending));
}

// The record comparison returns 0 for such columns, so a stable order is the input order,
// whichever direction is asked for.
TEST(RecordSort, ColumnOutOfRangeKeepsTheOrder) {
    const std::vector<FileRecord> records = Generate(10, 1, "");
    std::vector<std::uint32_t> identity(10);
    std::iota(identity.begin(), identity.end(), 0U);
    EXPECT_EQ(SortOrder(Pointers(records), 5, true), identity);
    EXPECT_EQ(SortOrder(Pointers(records), -1, false), identity);
}

} // namespace
