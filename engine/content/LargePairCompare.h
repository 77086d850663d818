#pragma once

#include "engine/ReadMeter.h"
#include "engine/StopCheck.h"

#include <cstddef>
#include <cstdint>

/// What comparing the first `size` bytes of two large files gave.
struct LargePairOutcome {
    enum Kind {
        Equal,      ///< The first `size` bytes of both files are equal.
        Different,  ///< They differ.
        Changed,    ///< A file ended before `size` (it shrank since it was opened).
        Unreadable, ///< A read failed; see the errors.
        WouldBlock, ///< With cachedOnly: some data was not in memory.
        Stopped,    ///< A stop came first.
    };
    Kind kind = Equal;
    int leftError = 0;  ///< errno of a failed read of the left file.
    int rightError = 0; ///< The same for the right file.
};

/// How one large pair is read: both files at once, in `parts` ranges of equal length read side
/// by side on threads of their own (the caller's thread takes the first), in blocks of
/// `blockSize` bytes, each range from its start to its end.
struct LargePairPlan {
    unsigned parts = 1;
    std::size_t blockSize = 1 << 20;
    bool cachedOnly = false; ///< Read only what memory holds (CachedRead.h).
};

/// Files at least this large are compared by CompareLargePair when no sequence is ignored.
inline constexpr std::uint64_t kLargePairBytes = std::uint64_t{32} << 20;

/// The parts a pair of `size` bytes is read in: one per 16 MiB, at most `most`, at least 1.
unsigned LargePairParts(std::uint64_t size, unsigned most) noexcept;

/// Compares bytes [0, size) of two open files byte for byte (no ignored sequences: equal
/// means equal bytes, whatever the blocks). The verdict is that of the first range, in file
/// order, that is not equal, as a reading from start to end would find: a range stops the
/// ranges after it, never those before it. Bytes read are counted on the meters. May throw
/// std::bad_alloc or std::system_error (no memory for blocks or threads).
LargePairOutcome CompareLargePair(int leftFd, int rightFd, std::uint64_t size,
                                  const LargePairPlan& plan, StopCheck stop,
                                  const ReadMeter& leftMeter, const ReadMeter& rightMeter);
