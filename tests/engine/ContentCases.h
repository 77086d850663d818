#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// Two files' contents, an ignore list (raw bytes) and whether the two count as equal under it.
struct ContentCase {
    const char* what;
    std::string left;
    std::string right;
    std::vector<std::string> ignore;
    bool equal;
};

/// The cases of content comparison: empty and long files, sequences on one side, both sides,
/// at the ends and across blocks.
extern const std::vector<ContentCase> kContentCases;

/// The ignored sequence most cases use.
extern const std::string kIgn;

/// `n` letters a-z from a generator seeded with `seed`.
std::string Pattern(std::size_t n, unsigned seed);
