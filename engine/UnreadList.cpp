#include "engine/UnreadList.h"

#include <algorithm>
#include <utility>

void CUnreadList::Note(std::string path, int error) {
    const std::lock_guard<std::mutex> guard(lock);
    entries.push_back(UnreadEntry{std::move(path), error});
}

std::vector<UnreadEntry> CUnreadList::Take() {
    std::vector<UnreadEntry> taken;
    {
        const std::lock_guard<std::mutex> guard(lock);
        taken.swap(entries);
    }
    // Sorted and each path once, so that the list is the same whatever order threads noted it in.
    std::stable_sort(taken.begin(), taken.end(),
                     [](const UnreadEntry& a, const UnreadEntry& b) { return a.path < b.path; });
    taken.erase(
        std::unique(taken.begin(), taken.end(),
                    [](const UnreadEntry& a, const UnreadEntry& b) { return a.path == b.path; }),
        taken.end());
    return taken;
}

void CUnreadList::Clear() {
    const std::lock_guard<std::mutex> guard(lock);
    entries.clear();
    entries.shrink_to_fit();
}
