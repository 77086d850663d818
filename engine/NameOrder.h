#pragma once

#include <string>
#include <string_view>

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
