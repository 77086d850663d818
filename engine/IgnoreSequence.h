#pragma once

#include <cstdint>

/// Greatest number of bytes an ignore sequence can hold.
inline constexpr int kMaxIgnoreSequenceLength = 256;

/// One byte sequence that content comparison may skip where two files differ.
/// Plain fixed-size record, copied as raw bytes.
struct IgnoreSequence {
    std::int32_t length = 0; ///< Bytes used, 1 to kMaxIgnoreSequenceLength.
    unsigned char bytes[kMaxIgnoreSequenceLength] =
        {}; ///< The sequence in its first `length` bytes.
    std::int32_t id =
        0; ///< Number under which the settings file stores the rule; the engine never reads it.
};
