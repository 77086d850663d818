/*
 * Translates reasons to words and back through one table indexed by the enum's value, so both
 * directions agree.
 */
#include "engine/ResultReason.h"

namespace {

constexpr std::string_view kWords[] = {
    "", "missing", "kind", "size", "date", "content", "unread", "equal", "moved", "renamed",
};
constexpr auto kCount = sizeof(kWords) / sizeof(kWords[0]);
// This checks the number of words, not their order, which must follow the enum.
static_assert(kCount == static_cast<std::size_t>(ResultReason::Renamed) + 1,
              "a word for every reason");

} // namespace

std::string_view ReasonWord(ResultReason reason) noexcept {
    const auto at = static_cast<std::size_t>(reason);
    return at < kCount ? kWords[at] : std::string_view();
}

bool ParseReasonWord(std::string_view word, ResultReason& reason) noexcept {
    // Index 0 is skipped, so parsing never yields that reason; on failure `reason` is left
    // unchanged.
    for (std::size_t at = 1; at < kCount; ++at) {
        if (kWords[at] == word) {
            reason = static_cast<ResultReason>(at);
            return true;
        }
    }
    return false;
}
