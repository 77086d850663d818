/*
 * Builds the two halves of a temporary copy's name, a fixed prefix derived from the target and a
 * random suffix.
 */
#include "settings/platform/PathParts.h"
#include "settings/platform/ProfileFile.h"

#include "settings/TextJoin.h"

#include <random>

std::string ProfileCopyPrefix(const std::string& target) {
    return JoinText({".", SettingsNameOf(target).substr(0, 100), ".tmp-"});
}

std::string ProfileCopySuffix() {
    static std::mt19937 generator{std::random_device{}()};
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Both bounds are inclusive and sizeof counts the terminating null: 63 - 2 = 61, the index of
    // '9'.
    std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
    std::string suffix(6, 'x');
    for (char& c : suffix)
        c = kLetters[pick(generator)];
    return suffix;
}
