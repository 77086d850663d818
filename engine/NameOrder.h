#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// One byte of the name order: the Latin letters A-Z become a-z, every other byte stays.
constexpr unsigned char FoldLatin(unsigned char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

/// The one name order of the program, used for pairing and for sorting the result lists:
/// bytes compared as unsigned values after the Latin letters A-Z are folded to a-z; every other
/// byte (letters of other alphabets included) compares by its own value; a prefix sorts first.
/// Returns a negative number, 0 or a positive number.
int CompareNames(std::string_view a, std::string_view b) noexcept;

/// True if and only if the two names are equal in the name order.
inline bool NamesEqual(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && CompareNames(a, b) == 0;
}

/// The sort key of a name: its bytes with A-Z folded to a-z. Keys compared as plain strings
/// (unsigned bytes, a prefix first) give exactly the order of CompareNames, and equal keys are
/// equal names, so a sort or a merge can work on keys without folding a byte again.
std::string FoldedName(std::string_view name);

/// A fast sort key: the eight folded bytes of `text` from `from` on, most significant first,
/// zero-padded past the end. Names hold no NUL byte, so when two keys differ their order is
/// that of CompareNames on the texts' rest from `from`; equal keys say nothing about what follows.
std::uint64_t NameKey8(std::string_view text, std::size_t from = 0) noexcept;
