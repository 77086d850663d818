// The run options of the [Compare] section, read from real INI files.

#include "TempTree.h"

#include "settings/CompareSettings.h"
#include "settings/ProfileStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Where the settings come from is process-wide state: UseIni points the store at a file, and
// ReadCompareSettings then reads that file without being given a path. UseIni therefore has to run
// before each read.
class CompareSettingsTest : public ::testing::Test {
protected:
    /// A new INI file with `body`, the store pointed at it.
    void UseIni(const std::string& body) {
        // The counter goes up before the name is built, giving run1.INI, run2.INI and so on. With
        // a new name per row, no result depends on the store noticing that a file was rewritten.
        const std::string name = "run" + std::to_string(++files) + ".INI";
        tree.File(name, body);
        const std::string path = tree.Path(name);
        SetProfileFileName(path);
    }

    const TempTree tree;
    int files = 0;
};

// Rows that stop after ignoreHour expect findRenamed to be false through its default.
struct GoodCase {
    const char* ini;
    std::vector<std::string> exclusions;
    std::uint32_t window;
    bool ignoreHour;
    bool findRenamed = false;
};

TEST_F(CompareSettingsTest, ReadsTheKeysWithTheirDefaults) {
    // The Exclude row shows the list rules: split at semicolons, blanks trimmed, the empty item
    // between ";;" dropped and the slashes at both ends removed, so "/build/out/" becomes
    // "build/out". 2147483647 is the largest window accepted.
    const GoodCase cases[] = {
        {"", {}, 0, false},
        {"[Other]\nTimeWindow=5\n", {}, 0, false},
        {"[Compare]\nExclude=\nTimeWindow=\nIgnoreHour=\n", {}, 0, false},
        {"[Compare]\nExclude= .git ; node_modules;;/build/out/\n",
         {".git", "node_modules", "build/out"},
         0,
         false},
        {"[Compare]\nTimeWindow=2\nIgnoreHour=1\n", {}, 2, true},
        {"[compare]\r\ntimewindow = 2147483647\r\nignorehour=0\r\n", {}, 2147483647u, false},
        {"[Compare]\nFindRenamed=1\n", {}, 0, false, true},
        {"[Compare]\nFindRenamed=0\nTimeWindow=2\n", {}, 2, false, false},
    };
    for (const GoodCase& c : cases) {
        UseIni(c.ini);
        CompareSettings settings;
        std::string key;
        std::string value;
        EXPECT_TRUE(ReadCompareSettings(settings, key, value)) << c.ini << key;
        EXPECT_EQ(settings.exclusions, c.exclusions) << c.ini;
        EXPECT_EQ(settings.timeWindow, c.window) << c.ini;
        EXPECT_EQ(settings.ignoreHour, c.ignoreHour) << c.ini;
        EXPECT_EQ(settings.findRenamed, c.findRenamed) << c.ini;
    }
}

struct BadCase {
    const char* ini;
    const char* key;
    const char* value;
};

TEST_F(CompareSettingsTest, NamesTheFirstValueItCannotUse) {
    // A number must consist of digits alone, so a sign or a unit is refused, and 2147483648 is
    // refused rather than capped. An empty exclusion is skipped, but "/" is an error. The last row
    // has two unusable values and expects the one for Exclude.
    const BadCase cases[] = {
        {"[Compare]\nTimeWindow=2s\n", "TimeWindow", "2s"},
        {"[Compare]\nTimeWindow=-1\n", "TimeWindow", "-1"},
        {"[Compare]\nTimeWindow=+2\n", "TimeWindow", "+2"},
        {"[Compare]\nTimeWindow=2147483648\n", "TimeWindow", "2147483648"},
        {"[Compare]\nIgnoreHour=yes\n", "IgnoreHour", "yes"},
        {"[Compare]\nIgnoreHour=2\n", "IgnoreHour", "2"},
        {"[Compare]\nFindRenamed=yes\n", "FindRenamed", "yes"},
        {"[Compare]\nExclude=.git;/\n", "Exclude", ".git;/"},
        {"[Compare]\nExclude=/\nTimeWindow=x\n", "Exclude", "/"},
    };
    for (const BadCase& c : cases) {
        UseIni(c.ini);
        CompareSettings settings;
        std::string key;
        std::string value;
        EXPECT_FALSE(ReadCompareSettings(settings, key, value)) << c.ini;
        EXPECT_EQ(key, c.key) << c.ini;
        // The value comes back as the whole text of the key, ".git;/", not just the item at fault.
        EXPECT_EQ(value, c.value) << c.ini;
    }
}

} // namespace
