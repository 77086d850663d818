/*
 * Packs short texts one after another into the last block and gives longer ones their own
 * allocation; the returned views point into that storage.
 */
#include "lists/TextPool.h"

#include <cstring>

std::string_view CTextPool::Add(std::string_view text) {
    if (text.empty())
        return {};
    char* at = nullptr;
    if (text.size() > kBlockSize / 4) {
        m_large.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
        at = m_large.back().get();
    } else {
        // The old block's tail stays unused: with 262,100 bytes used, a 100-byte text would pass
        // 262,144.
        if (m_blocks.empty() || m_used + text.size() > kBlockSize) {
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
            m_used = 0;
        }
        at = m_blocks.back().get() + m_used;
        m_used += text.size();
    }
    std::memcpy(at, text.data(), text.size());
    return std::string_view(at, text.size());
}

void CTextPool::Clear() {
    std::vector<std::unique_ptr<char[]>>().swap(m_blocks);
    std::vector<std::unique_ptr<char[]>>().swap(m_large);
    m_used = 0;
}
