#include "engine/NameOrder.h"

#include <gtest/gtest.h>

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
    {"readme", "readme", 0},
    {"README.TXT", "readme.txt", 0},     // Latin letters fold
    {"Файл", "файл", -1},                // Cyrillic letters do not: 0xD0 0xA4 < 0xD1 0x84
    {"ÉTÉ", "été", -1},                  // nor accented Latin ones
    {"a", "ab", -1},                     // a prefix sorts first
    {"", "a", -1},
    {"Z", "a", 1},                       // folded: 'z' > 'a'
    {"_", "a", -1},                      // '_' is 0x5F, 'a' 0x61
    {"_", "A", -1},                      // only because 'A' folds: as 0x41 it would sort first
    {"[", "a", -1},                      // 0x5B
    {"\x7f", "\x80", -1},                // bytes compare unsigned
    {"\xff", "z", 1},
    {"a\xd0", "A\xd0", 0},
};

TEST(NameOrder, CompareNamesTable) {
    for (const Case& c : kCases) {
        EXPECT_EQ(Sign(CompareNames(c.a, c.b)), c.order) << "'" << c.a << "' vs '" << c.b << "'";
        EXPECT_EQ(Sign(CompareNames(c.b, c.a)), -c.order) << "'" << c.b << "' vs '" << c.a << "'";
        EXPECT_EQ(NamesEqual(c.a, c.b), c.order == 0);
    }
}

} // namespace
