#include "engine/Wildcard.h"

#include <gtest/gtest.h>
#include <string>
#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

// Wine's case table differs from Windows' on final sigma and capital sharp s (the system's
// table decides; on Windows both fold as on Linux).
bool CaseTableDiffersHere(const char* mask) {
#if defined(_WIN32)
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const bool wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    const std::string m = mask;
    return wine &&
           (m.find("\xCE\xA3") != std::string::npos || m.find("\xE1\xBA\x9E") != std::string::npos);
#else
    (void)mask;
    return false;
#endif
}

struct Case {
    const char* mask;
    const char* name;
    bool matches;
};

const Case kCases[] = {
    // "*" and "*.*" match every name, names without a dot and dot files included.
    {"*", "readme", true},
    {"*.*", "readme", true},
    {"*.*", "a.b.c", true},
    {"*.*", ".profile", true},
    {"", "readme", true},
    {"", "x.txt", true},
    // A trailing ".*" may match nothing; a plain extension may not.
    {"readme.*", "readme", true},
    {"readme.*", "readme.md", true},
    {"readme.*", "readmeX", false},
    {"*.txt", "notes", false},
    {"*.txt", "notes.txt", true},
    {"*.txt", "notes.txt.bak", false},
    {"*.txt", ".txt", true},
    // Latin, Cyrillic and Greek letters match regardless of case.
    {"*.TXT", "notes.txt", true},
    {"NOTES.*", "Notes.Md", true},
    {"ФАЙЛ.*", "файл.doc", true},
    {"файл.*", "ФАЙЛ.doc", true},
    {"ЁЛКА", "ёлка", true},
    {"ΑΒΓ.doc", "αβγ.DOC", true},
    {"ÉTÉ.txt", "été.txt", true},
    {"файл", "фаил", false},
    {"\u039f\u0394\u039f\u03a3", "\u03bf\u03b4\u03bf\u03c2", true}, // final sigma
    {"\u039f\u0394\u039f\u03a3", "\u03bf\u03b4\u03bf\u03c3", true},
    {"STRASSE", "straße", false},
    {"\u1e9e", "\u00df", true}, // capital and small sharp s
    // "?" is one character, not one byte; it needs a character to match.
    {"a?b", "aéb", true},
    {"a?b", "aжb", true},
    {"a?b", "ab", false},
    {"a??b", "aжb", false},
    {"?", "ж", true},
    {"??", "ж", false},
    // "*" backtracks.
    {"*a*b*c", "xaxbxcxc", true},
    {"*a*b*c", "xaxbxcx", false},
    {"a*", "a", true},
    {"*ab", "aab", true},
    // Bytes that are not UTF-8 count as one character each and match only themselves.
    {"?.bin", "\xff.bin", true},
    {"\xff.bin", "\xff.bin", true},
    {"\xfe.bin", "\xff.bin", false},
    {"??.bin", "\xd0.bin", false},
    {"\xd0*", "\xd0\x41", true},
    // Other characters match exactly.
    {"[a].txt", "[a].txt", true},
    {"[a].txt", "a.txt", false},
};

TEST(Wildcard, MatchesTheTable) {
    for (const Case& c : kCases) {
        if (CaseTableDiffersHere(c.mask))
            continue;
        EXPECT_EQ(MatchesWildcard(c.mask, c.name), c.matches)
            << "mask '" << c.mask << "' name '" << c.name << "'";
        EXPECT_EQ(CWildcard(c.mask).Matches(c.name), c.matches) << "mask '" << c.mask << "'";
    }
}

} // namespace
