#pragma once

#include <cstdint>
#include <string_view>

/// What decided a reported entry's verdict in its run, as pairing saw it. The differences are
/// named by the furthest criterion some entry of the same name on the other side got to (kind,
/// then size, then date, then content), the matches by how their counterpart was found.
enum class ResultReason : std::uint8_t {
    None = 0, ///< Not known (a record that did not come from pairing).
    Missing,  ///< No entry of its name on the other side.
    Kind,     ///< Every entry of its name is of the other kind (a file against a folder).
    Size,     ///< Some entry of its name is of its kind, but none of its size.
    Date,     ///< Some entry of its name passes on kind and size, but none on the date.
    Content,  ///< Some entry passes on kind, size and date, but the contents differ.
    Unread,   ///< As Content, but the entry or such a candidate could not be read.
    Equal,    ///< A counterpart of its name that passes lies at its own relative path.
    Moved,    ///< Counterparts of its name pass, but all of them lie in other folders.
    Renamed,  ///< Only a copy under another name passes (a renamed copy).
};

/// The word for a reason in every output ("missing", "date", ..., "moved", "renamed"); empty
/// for ResultReason::None.
std::string_view ReasonWord(ResultReason reason) noexcept;

/// Reads a word ReasonWord gives back into its reason. False for any other text.
bool ParseReasonWord(std::string_view word, ResultReason& reason) noexcept;

/// True for a match found only through a counterpart at another relative path: a move
/// (Moved) or a renamed copy (Renamed).
constexpr bool IsMove(ResultReason reason) noexcept {
    return reason == ResultReason::Moved || reason == ResultReason::Renamed;
}
