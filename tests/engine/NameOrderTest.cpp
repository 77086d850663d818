#include "engine/NameOrder.h"
#include "engine/NameSort.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

int Sign(int v) {
    return (v > 0) - (v < 0);
}

struct Case {
    const char* a;
    const char* b;
    int order; // sign of CompareNames(a, b)
};

const Case kCases[] = {
    {"readme", "readme", 0}, {"README.TXT", "readme.txt", 0}, // Latin letters fold
    {"Файл", "файл", -1},                   // Cyrillic letters do not: 0xD0 0xA4 < 0xD1 0x84
    {"ÉTÉ", "été", -1},                     // nor accented Latin ones
    {"a", "ab", -1},                        // a prefix sorts first
    {"", "a", -1},           {"Z", "a", 1}, // folded: 'z' > 'a'
    {"_", "a", -1},                         // '_' is 0x5F, 'a' 0x61
    {"_", "A", -1},                         // only because 'A' folds: as 0x41 it would sort first
    {"[", "a", -1},                         // 0x5B
    {"\x7f", "\x80", -1},                   // bytes compare unsigned
    {"\xff", "z", 1},        {"a\xd0", "A\xd0", 0},
};

TEST(NameOrder, CompareNamesTable) {
    for (const Case& c : kCases) {
        EXPECT_EQ(Sign(CompareNames(c.a, c.b)), c.order) << "'" << c.a << "' vs '" << c.b << "'";
        EXPECT_EQ(Sign(CompareNames(c.b, c.a)), -c.order) << "'" << c.b << "' vs '" << c.a << "'";
        EXPECT_EQ(NamesEqual(c.a, c.b), c.order == 0);
    }
}

// Keys compared as strings agree with CompareNames on every pair of the table.
TEST(NameOrder, FoldedKeysKeepTheOrder) {
    for (const Case& c : kCases) {
        const int byKey = FoldedName(c.a).compare(FoldedName(c.b));
        EXPECT_EQ(Sign(byKey), c.order) << "'" << c.a << "' vs '" << c.b << "'";
    }
}

// The sort gives the order of CompareNames, carries every field along and keeps equal names
// in the order found. Names share long prefixes, so that the first eight bytes often tie, and
// mix case, high bytes and prefixes of each other.
TEST(NameOrder, SortTableByNameAgreesWithCompareNames) {
    const std::vector<std::string> parts{"a",        "A",        "b",     "_", "\xff",
                                         "\xd0\xa4", "12345678", "x.Txt", ""};
    std::mt19937 rng(7);
    CEntryTable table;
    for (int i = 0; i < 3000; ++i) {
        std::string name;
        for (int k = 0, n = 1 + static_cast<int>(rng() % 4); k < n; ++k)
            name += parts[rng() % parts.size()];
        // The size is the order found, the kind a flag that must move with its entry.
        table.Append("", name, static_cast<std::uint64_t>(i), 0, false,
                     i % 2 ? CEntryTable::KindRegular : CEntryTable::KindSpecial);
    }
    SortTableByName(table);
    ASSERT_EQ(table.size(), 3000u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table.KindOf(i) == CEntryTable::KindRegular, table.Size(i) % 2 == 1)
            << "kinds move with their entries";
        if (i == 0)
            continue;
        const int order = CompareNames(table.Name(i - 1), table.Name(i));
        ASSERT_LE(order, 0) << "'" << table.Name(i - 1) << "' before '" << table.Name(i) << "'";
        if (order == 0) {
            EXPECT_LT(table.Size(i - 1), table.Size(i)) << "equal names keep the order found";
        }
    }
}

// The eight-byte keys used by the engine's sort and the lists' sort never contradict
// CompareNames: random names over bytes at the A-Z edges ('@' '[' '`' '{'), invalid UTF-8 and
// prefixes of each other, keyed from several offsets.
TEST(NameOrder, EightByteKeysAgreeWithCompareNames) {
    const std::string alphabet{"@AZ[`az{_.0\x7f\x80\xc3\xd0\xff"};
    std::mt19937 rng(11);
    const auto randomName = [&] {
        std::string name;
        for (int k = 0, n = static_cast<int>(rng() % 20); k < n; ++k)
            name += alphabet[rng() % alphabet.size()];
        return name;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string a = randomName();
        const std::string b = (rng() % 3 == 0) ? a.substr(0, rng() % (a.size() + 1)) : randomName();
        for (const std::size_t from : {0u, 3u, 8u}) {
            const std::uint64_t ka = NameKey8(a, from);
            const std::uint64_t kb = NameKey8(b, from);
            const std::string_view ra = std::string_view(a).substr(std::min(from, a.size()));
            const std::string_view rb = std::string_view(b).substr(std::min(from, b.size()));
            if (ka != kb) {
                ASSERT_EQ(ka < kb, CompareNames(ra, rb) < 0)
                    << "'" << a << "' vs '" << b << "' from " << from;
            } else if (ra.size() <= 8 && rb.size() <= 8) {
                ASSERT_EQ(CompareNames(ra, rb), 0) << "whole keys tie only for equal names";
            }
        }
    }
}

} // namespace
