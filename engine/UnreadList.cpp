/*
 * Collects unreadable paths from several threads behind one mutex, which each method takes for
 * itself. Notes are appended as they come, duplicates included, and Take sorts and merges them.
 * Contains keeps a set beside the list that must be emptied together with it.
 */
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
        // Swapped out so that the sort below runs without holding the lock.
        taken.swap(entries);
        indexed.clear();
        indexedUpTo = 0;
    }
    // Sorted and each path once, so that the list is the same whatever order threads noted it in.
    std::stable_sort(taken.begin(), taken.end(),
                     [](const UnreadEntry& a, const UnreadEntry& b) { return a.path < b.path; });
    // The stable sort before this keeps the first error noted for a path.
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
    indexed.clear();
    indexedUpTo = 0;
}

bool CUnreadList::Empty() {
    const std::lock_guard<std::mutex> guard(lock);
    return entries.empty();
}

bool CUnreadList::Contains(const std::string& path) {
    const std::lock_guard<std::mutex> guard(lock);
    // Between clearings the list only grows, so with 5 noted and 3 indexed just 2 are added.
    for (; indexedUpTo < entries.size(); ++indexedUpTo)
        indexed.insert(entries[indexedUpTo].path);
    return indexed.count(path) != 0;
}

std::unordered_set<std::string> CUnreadList::Paths() {
    const std::lock_guard<std::mutex> guard(lock);
    std::unordered_set<std::string> paths;
    for (const UnreadEntry& entry : entries)
        paths.insert(entry.path);
    return paths;
}
