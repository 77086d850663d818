// The glob matcher that decides which names need a whole-name type lookup.
#include "lists/GlobMatch.h"

#include <gtest/gtest.h>

namespace {

// Checks the caseless glob matcher against a table of pattern, name and expected answer, which a
// single test walks row by row.
struct GlobCase {
    const char* pattern;
    const char* name;
    bool matches;
};

// A pattern must cover the whole name: "*.[1-9]" rejects "page.12" because the set takes one
// character and the 2 is left over. "*a*b*" rejects "xxbxxaxx" since no b follows the a. A "]"
// directly after "[" is a member of the set, not its end.
const GlobCase Cases[] = {
    {"*.tar.gz", "a.tar.gz", true},
    {"*.tar.gz", "A.TAR.GZ", true}, // Latin letters without regard to case
    {"*.tar.gz", "a.gz", false},
    {"*.tar.gz", ".tar.gz", true},
    {"README*", "README", true},
    {"README*", "readme.md", true},
    {"README*", "xREADME", false},
    {"Makefile", "makefile", true},
    {"Makefile", "Makefile.am", false},
    {"*~", "draft~", true},
    {"*~", "~draft", false},
    {"*.[1-9]", "page.1", true},
    {"*.[1-9]", "page.0", false},
    {"*.[1-9]", "page.12", false},
    {"*.anim[1-9j]", "x.animj", true},
    {"*.anim[1-9j]", "x.animJ", true},
    {"*.anim[1-9j]", "x.animk", false},
    {"*.so.[0-9]*", "libz.so.1.2", true},
    {"*.so.[0-9]*", "libz.so", false},
    {"[0-9][0-9][0-9].vdr", "001.vdr", true},
    {"[0-9][0-9][0-9].vdr", "01.vdr", false},
    {"[!a]x", "bx", true},
    {"[!a]x", "ax", false},
    {"[]]x", "]x", true},
    {"[abc", "[abc", true}, // an unclosed set is a literal '['
    {"a?c", "abc", true},
    {"a?c", "ac", false},
    {"*a*b*", "xxaxxbxx", true},
    {"*a*b*", "xxbxxaxx", false},
    {"*", "", true},
    {"", "", true},
    {"", "x", false},
    {"*.\xd0\xaf", "x.\xd0\xb0", false}, // Cyrillic is not folded
    {"*.\xd0\xaf", "x.\xd0\xaf", true},
};

// EXPECT_EQ does not stop the loop, so one run reports every failing row, each with its pattern
// and name.
TEST(GlobMatch, Table) {
    for (const GlobCase& c : Cases)
        EXPECT_EQ(GlobMatchesCaseless(c.pattern, c.name), c.matches)
            << "pattern '" << c.pattern << "' name '" << c.name << "'";
}

} // namespace
