#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

/// Texts kept together in large blocks: a list of many short texts costs a few allocations
/// instead of one per text, to make and to free. A text stays where it was put until Clear.
class CTextPool {
public:
    /// A copy of `text` in the pool, valid until Clear.
    std::string_view Add(std::string_view text);
    /// Frees every text.
    void Clear();

private:
    static constexpr std::size_t kBlockSize = 256 * 1024;

    std::vector<std::unique_ptr<char[]>> m_blocks; // the last one is being filled
    std::size_t m_used = 0;                        // bytes used in the last block
    std::vector<std::unique_ptr<char[]>> m_large;  // one text each, too long for a block
};
