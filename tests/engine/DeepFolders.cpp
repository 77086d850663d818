/*
 * Builds a chain of nested folders with one file at the bottom, and later removes it. Each step
 * names a single component relative to an open folder descriptor, so the length of the whole path
 * never matters. The constructor walks down holding the current folder's descriptor, and the
 * destructor hands the first name to RemoveBelow, which recurses depth first. The base folder
 * itself stays.
 */
#include "DeepFolders.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// With O_NOFOLLOW a symbolic link in a folder's place fails to open, so removal does not descend
// through links.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

void Check(bool ok, const std::string& what) {
    if (!ok)
        throw std::runtime_error("DeepFolders: " + what + ": " + std::to_string(errno));
}

} // namespace

DeepFolders::DeepFolders(std::string base_, std::vector<std::string> names_,
                         const std::string& file, const std::string& bytes, std::time_t mtime)
    : base(std::move(base_)), names(std::move(names_)) {
    // The result is ignored because the base may already exist; the open below reports a base that
    // is unusable.
    mkdir(base.c_str(), 0755);
    int dir = open(base.c_str(), kFolderFlags);
    Check(dir >= 0, "open " + base);
    for (const std::string& name : names) {
        if (mkdirat(dir, name.c_str(), 0755) != 0 && errno != EEXIST) {
            close(dir);
            Check(false, "mkdirat");
        }
        const int sub = openat(dir, name.c_str(), kFolderFlags);
        close(dir);
        Check(sub >= 0, "openat");
        dir = sub;
    }
    const int fd = openat(dir, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written =
        fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // Set after the write, which would itself update the modification time.
    if (fd >= 0 && mtime != 0) {
        const timespec times[2] = {{mtime, 0}, {mtime, 0}};
        futimens(fd, times);
    }
    if (fd >= 0)
        close(fd);
    close(dir);
    Check(written, "write " + file);
}

DeepFolders::~DeepFolders() {
    if (names.empty())
        return;
    const int dir = open(base.c_str(), kFolderFlags);
    if (dir < 0)
        return;
    RemoveBelow(dir, names.front());
    close(dir);
}

std::string DeepFolders::Relative() const {
    std::string out;
    for (const std::string& name : names)
        out += name + '/';
    return out;
}

// One descriptor per level is open at a time on the way down, and only while the level is
// emptied: enough for the depths the tests build.
void RemoveBelow(int dirFd, const std::string& name) {
    // Removes files and links directly; a folder makes this call fail and is emptied below first.
    if (unlinkat(dirFd, name.c_str(), 0) == 0 || errno == ENOENT)
        return;
    const int sub = openat(dirFd, name.c_str(), kFolderFlags);
    if (sub < 0)
        return;
    fchmod(sub, 0755);
    // closedir closes the descriptor given to fdopendir, so a duplicate is listed and sub stays
    // open for the children.
    const int listFd = dup(sub);
    DIR* listing = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (listing != nullptr) {
        std::vector<std::string> children;
        while (const dirent* e = readdir(listing)) {
            const std::string child = e->d_name;
            if (child != "." && child != "..")
                children.push_back(child);
        }
        closedir(listing);
        for (const std::string& child : children)
            RemoveBelow(sub, child);
    } else if (listFd >= 0) {
        close(listFd);
    }
    close(sub);
    unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
}
