/*
 * Reads a folder's matching names in one go, then steps through them, fetching file details on
 * demand. FindFile must succeed first, and the first FindNextFile then selects the first entry,
 * which the getters describe. Kind questions use the type from readdir where it suffices;
 * otherwise LoadStatus stats the entry once and keeps the result until the cursor moves.
 */
#include "FolderCursor.h"

#include "Wildcard.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct DirCloser {
    DIR* dir;
    ~DirCloser() {
        if (dir != nullptr)
            closedir(dir);
    }
};

} // namespace

bool CFolderCursor::FindFile(const std::string& folder, const std::string& mask) {
    root = folder;
    entries.clear();
    next = current = 0;
    statusLoaded = false;
    // Without followLinks, a `folder` that is itself a link fails to open; links earlier in its
    // path are still followed.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    const int fd = open(folder.c_str(), flags);
    if (fd < 0)
        return false;
    DirCloser d{fdopendir(fd)};
    // On success the stream owns `fd` and closedir closes it; after a failure it is still ours to
    // close.
    if (d.dir == nullptr) {
        close(fd);
        return false;
    }
    const CWildcard wildcard(mask);
    while (const dirent* e = readdir(d.dir)) {
        if (wildcard.Matches(e->d_name))
            entries.push_back(Entry{e->d_name, e->d_type});
    }
    return !entries.empty();
}

// The result tells whether more entries follow, not whether this step worked: with two entries the
// calls return true, then false, and after that false the second entry is current.
bool CFolderCursor::FindNextFile() {
    if (next >= entries.size())
        return false;
    current = next++;
    statusLoaded = false;
    return next < entries.size();
}

bool CFolderCursor::IsDots() const {
    const std::string& n = GetFileName();
    return n == "." || n == "..";
}

bool CFolderCursor::IsDirectory() {
    const unsigned char type = entries[current].type;
    if (type != DT_UNKNOWN && type != DT_LNK)
        return type == DT_DIR;
    LoadStatus();
    return isDirectory;
}

bool CFolderCursor::IsLink() {
    const unsigned char type = entries[current].type;
    if (type != DT_UNKNOWN)
        return type == DT_LNK;
    LoadStatus();
    return isLink;
}

const std::string& CFolderCursor::GetFileName() const {
    return entries[current].name;
}

std::string CFolderCursor::GetFilePath() const {
    std::string path = root;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += GetFileName();
    return path;
}

const std::string& CFolderCursor::GetRoot() const {
    return root;
}

bool CFolderCursor::IsGone() {
    LoadStatus();
    return isGone;
}

std::uint64_t CFolderCursor::GetLength() {
    LoadStatus();
    return length;
}

std::time_t CFolderCursor::GetLastWriteTime() {
    LoadStatus();
    return lastWrite;
}

// A link counts as what it points to; a dangling link keeps its own data.
void CFolderCursor::LoadStatus() {
    if (statusLoaded)
        return;
    // Set before the stat, so that a failure is remembered too.
    statusLoaded = true;
    isGone = isDirectory = isLink = false;
    length = 0;
    lastWrite = 0;
    const std::string path = GetFilePath();
    struct stat st {};
    if (fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        isGone = true;
        return;
    }
    isLink = S_ISLNK(st.st_mode);
    struct stat target {};
    // If the target cannot be read, `st` keeps the link's own data and isGone stays false.
    if (isLink && fstatat(AT_FDCWD, path.c_str(), &target, 0) == 0)
        st = target;
    isDirectory = S_ISDIR(st.st_mode);
    length = isDirectory ? 0 : static_cast<std::uint64_t>(st.st_size);
    lastWrite = st.st_mtim.tv_sec;
}
