#pragma once

#include "engine/content/ContentComparer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/// Read's answer when `cachedOnly` met data not in memory.
inline constexpr int kKeptWouldBlock = -2;

/// The leading bytes of the files of one name group, each read once and kept in memory while
/// the group's pairs are compared. Every file has a room of its own, planned before any file is
/// read, so that the memory taken is known beforehand and never exceeded; the memory is kept
/// from group to group.
class CKeptContents {
public:
    /// Forgets every file and plans one room per file, of the sizes given, in that order.
    void Plan(const std::vector<std::size_t>& rooms);
    /// Whether file `k` has been read, or tried and found unreadable.
    bool Tried(std::size_t k) const noexcept { return state[k] != kUntried; }
    /// Reads the leading bytes of file `k` into its room: opens the file, reads until the room
    /// is full or the file ends, and closes it. A room of 0 bytes opens nothing. Returns 0, or
    /// why the file could not be opened or read (an errno or kUnreadNotRegularFile). With
    /// `cachedOnly`, only what memory holds is read: kKeptWouldBlock when something is not, and
    /// the file stays untried. Bytes read are counted on `meter`.
    int Read(std::size_t k, const FileLocation& at, bool cachedOnly = false,
             const ReadMeter& meter = {});
    /// Takes file `k` as unreadable without trying it (its folder could not be opened).
    void SetUnreadable(std::size_t k) noexcept { state[k] = kUnreadable; }
    /// Whether file `k` was tried and could not be read.
    bool Unreadable(std::size_t k) const noexcept { return state[k] == kUnreadable; }
    /// The bytes read of file `k`; whole when they are all of it.
    ContentSpan Span(std::size_t k) const noexcept {
        return ContentSpan{bytes.get() + offsets[k], fills[k], state[k] == kWhole};
    }

private:
    enum : std::uint8_t { kUntried, kLeading, kWhole, kUnreadable };
    std::unique_ptr<unsigned char[]> bytes; // every room, one after the other
    std::size_t capacity = 0;               // size of `bytes`
    std::vector<std::size_t> offsets;       // per file: where its room starts
    std::vector<std::size_t> rooms;         // per file: size of its room
    std::vector<std::size_t> fills;         // per file: bytes read
    std::vector<std::uint8_t> state;        // per file
};
