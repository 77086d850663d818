// Pairs of contents with the verdict of content comparison under an ignore list, shared by the
// tests of the comparison of two files and of whole name groups.
#include "ContentCases.h"

#include <random>

// Defined above the table because objects in one source file are initialized in order, and
// kContentCases copies this string.
const std::string kIgn = "<IGN>";

// The same n and seed give the same text on any platform: the output of mt19937 is fixed by the
// standard, which does not hold for the library's distributions. Only 'a' to 'z' occur, so "#",
// digits and kIgn cannot turn up by chance.
std::string Pattern(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>('a' + rng() % 26);
    return s;
}

namespace {

const std::string kBig = Pattern(50'000, 1);
// The length is passed because the text starts with a zero byte; without it the string would be
// empty.
const std::string kZeros("\0\0\x01\0", 4);

} // namespace

// Each row gives a label, the two contents, the ignore list and whether they count as equal.
// Sequences are skipped only where the bytes differ: "<IGN>" and "<OTHER>" share "<", so the
// difference falls inside both and neither is skipped, while "{OTHER}" differs from its first
// byte. A skip is not taken back: for "xabcdy" against "xcdy", "abcd" goes first and leaves "y"
// against "cdy", although skipping "ab" would have matched.
const std::vector<ContentCase> kContentCases = {
    {"two empty files", "", "", {}, true},
    {"identical, longer than any block", kBig, kBig, {}, true},
    {"identical, with an ignore list", kBig, kBig, {kIgn}, true},
    {"identical start, differ at the end",
     kBig,
     kBig.substr(0, kBig.size() - 1) + "#",
     {kIgn},
     false},
    {"differ only in letter case", "abc", "ABC", {}, false},
    {"sequence in the left file only", "hello" + kIgn + "world", "helloworld", {kIgn}, true},
    {"sequence in the right file only", "helloworld", "hello" + kIgn + "world", {kIgn}, true},
    {"sequence in both at the same place", "a" + kIgn + "b", "a" + kIgn + "b", {kIgn}, true},
    {"sequences at different places", kIgn + "abc", "abc" + kIgn, {kIgn}, true},
    {"different sequences at one place", "x" + kIgn + "y", "x{OTHER}y", {kIgn, "{OTHER}"}, true},
    {"sequences compare only where the files differ",
     "x" + kIgn + "y",
     "x<OTHER>y",
     {kIgn, "<OTHER>"},
     false},
    {"sequence skipped but a real difference follows", "ab" + kIgn + "c", "abd", {kIgn}, false},
    {"the longer of two sequences that share a start is tried first",
     "xabcdy",
     "xcdy",
     {"ab", "abcd"},
     false},
    {"longer sequence skipped whole", "xabcdy", "xy", {"ab", "abcd"}, true},
    {"shorter sequence where the longer does not fit", "xaby", "xy", {"ab", "abcd"}, true},
    {"repeated sequences", "a" + kIgn + kIgn + kIgn + "b", "a" + kIgn + "b", {kIgn}, true},
    {"overlapping occurrences", "xabababy", "xy", {"abab", "ab"}, true},
    {"sequence with zero bytes", std::string("q") + kZeros + "r", "qr", {kZeros}, true},
    {"bytes compared exactly, sequence too", "x<ign>y", "xy", {kIgn}, false},
    {"left has trailing bytes", "abc", "abcdef", {}, false},
    {"right has trailing bytes", "abcdef", "abc", {kIgn}, false},
    {"trailing bytes are all ignored sequences", "abc", "abc" + kIgn + kIgn, {kIgn}, true},
    {"trailing bytes partly ignored", "abc", "abc" + kIgn + "!", {kIgn}, false},
    {"trailing part of a sequence is not the sequence", "abc", "abc<IG", {kIgn}, false},
    {"empty against a sequence", "", kIgn, {kIgn}, true},
    {"empty against bytes", "", "x", {kIgn}, false},
    {"alignment kept after a skip, across many blocks", kIgn + kIgn + kBig, kBig, {kIgn}, true},
    {"alignment kept, real difference far on", kIgn + kBig + "1", kBig + "2", {kIgn}, false},
    {"sequences spread over many blocks",
     kBig.substr(0, 17'000) + kIgn + kBig.substr(17'000, 20'000) + kIgn + kBig.substr(37'000),
     kIgn + kBig,
     {kIgn},
     true},
};
