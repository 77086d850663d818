#include "engine/insight/TopFolders.h"

#include <string_view>
#include <unordered_map>

namespace {

// "a/b/" -> "a/", "a/" -> "" (the root); the root has no parent.
std::string_view Parent(std::string_view folder) noexcept {
    folder.remove_suffix(1);
    const std::size_t slash = folder.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : folder.substr(0, slash + 1);
}

} // namespace

bool FolderComplete(const FolderCoverage& folder) noexcept {
    return folder.covered >= folder.files && folder.unread == 0;
}

std::vector<FolderCoverage> TopFolders(const std::vector<FolderCoverage>& folders) {
    std::unordered_map<std::string_view, std::size_t> at;
    at.reserve(folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i)
        at.emplace(folders[i].folder, i);
    // What each folder holds directly: its counts less those of its listed subfolders (a
    // subfolder holding nothing is not listed, and holds nothing to subtract).
    struct Direct {
        std::size_t uncovered = 0;
        std::size_t unread = 0;
    };
    std::vector<Direct> direct(folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        direct[i].uncovered += folders[i].files - std::min(folders[i].covered, folders[i].files);
        direct[i].unread += folders[i].unread;
        if (folders[i].folder.empty())
            continue;
        const auto parent = at.find(Parent(folders[i].folder));
        if (parent == at.end())
            continue;
        direct[parent->second].uncovered -=
            folders[i].files - std::min(folders[i].covered, folders[i].files);
        direct[parent->second].unread -= folders[i].unread;
    }
    // A folder is inside a complete one when some ancestor is complete; the folders come
    // parents first (by depth), so each one's answer is known before its subfolders ask.
    std::vector<char> insideComplete(folders.size(), 0);
    std::vector<FolderCoverage> out;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const FolderCoverage& f = folders[i];
        if (!f.folder.empty()) {
            const auto parent = at.find(Parent(f.folder));
            if (parent != at.end())
                insideComplete[i] = static_cast<char>(insideComplete[parent->second] != 0 ||
                                                      FolderComplete(folders[parent->second]));
        }
        if (insideComplete[i] != 0)
            continue;
        if (FolderComplete(f) || direct[i].uncovered > 0 || direct[i].unread > 0)
            out.push_back(f);
    }
    return out;
}
