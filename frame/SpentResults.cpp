#include "SpentResults.h"

#include <system_error>

CSpentResults::~CSpentResults() {
    if (m_freeing.joinable())
        m_freeing.join();
}

void CSpentResults::Keep(std::vector<ResultItem>& batch) {
    for (ResultItem& item : batch)
        if (item.record)
            m_kept.push_back(std::move(item.record));
    batch.clear();
}

void CSpentResults::Release() {
    if (m_freeing.joinable())
        m_freeing.join();
    if (m_kept.empty())
        return;
    std::vector<std::unique_ptr<FileRecord>> kept;
    kept.swap(m_kept);
    try {
        m_freeing = std::thread([records = std::move(kept)]() mutable { records.clear(); });
    } catch (const std::system_error&) {
        // No thread: the function that would have freed them was destroyed here, and they with it.
    }
}
