/*
 * Builds and removes a test's folder tree through descriptor-relative Linux calls. File, Link and
 * similar operations get the entry's parent folder from Parent, which walks there with OpenFolder
 * one component at a time; they then act on the last component alone and close their descriptors
 * before reporting a failure through Check. The shared state is the root path, set by the
 * constructor; the destructor hands it to RemoveAt, which passes over entries it cannot remove
 * instead of throwing.
 */
#include "TempTree.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// errno is not part of the message, so callers may close descriptors between the failing call and
// the check.
void Check(bool ok, const std::string& what) {
    if (!ok)
        throw std::runtime_error("TempTree: " + what);
}

// Removes `name` below `parentFd` with everything in it, making folders accessible first.
// Descriptor-relative, so trees deeper than a path can name are removed too.
void RemoveAt(int parentFd, const char* name) {
    struct stat st {};
    // Without AT_SYMLINK_NOFOLLOW a link to a folder would count as a folder, and the walk would
    // empty its target.
    if (fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        unlinkat(parentFd, name, 0);
        return;
    }
    // A folder left at mode 0 could not be listed, and its entries could not be unlinked, so the
    // mode changes before the open.
    fchmodat(parentFd, name, 0755, 0);
    const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        if (DIR* dir = fdopendir(fd)) {
            // Names are collected first so that entries do not vanish from under the running
            // readdir loop.
            std::vector<std::string> names;
            while (const dirent* e = readdir(dir)) {
                const std::string n = e->d_name;
                if (n != "." && n != "..")
                    names.push_back(n);
            }
            for (const std::string& n : names)
                RemoveAt(fd, n.c_str());
            // This also closes fd, so it has to follow the recursion, which uses fd as the parent.
            closedir(dir);
        } else {
            close(fd);
        }
    }
    unlinkat(parentFd, name, AT_REMOVEDIR);
}

// Opens the folder `rel` below the root (creating missing folders when `create` is set), one
// component at a time, so that any depth works. Returns the descriptor; the caller closes it.
int OpenFolder(const std::string& root, const std::string& rel, bool create) {
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Check(fd >= 0, "open " + root);
    // fd is the one descriptor held between steps. For "a//b" the components are "a", an empty one
    // that is skipped, and "b".
    for (std::size_t at = 0; at < rel.size();) {
        std::size_t slash = rel.find('/', at);
        if (slash == std::string::npos)
            slash = rel.size();
        const std::string component = rel.substr(at, slash - at);
        at = slash + 1;
        if (component.empty())
            continue;
        // An existing entry is accepted here; if it is not a folder, O_DIRECTORY makes the openat
        // below fail.
        if (create && mkdirat(fd, component.c_str(), 0755) != 0 && errno != EEXIST) {
            close(fd);
            Check(false, "mkdir " + rel);
        }
        const int next = openat(fd, component.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Closed before the check, so that a throw leaks nothing.
        close(fd);
        Check(next >= 0, "not a folder: " + component + " in " + rel);
        fd = next;
    }
    return fd;
}

// The parent folder of `rel`, created as needed, and the last component.
std::pair<int, std::string> Parent(const std::string& root, const std::string& rel) {
    // "a/b/c.txt" gives the folder "a/b" and the name "c.txt"; "c.txt" gives the root itself. The
    // caller closes the descriptor.
    const std::size_t slash = rel.find_last_of('/');
    if (slash == std::string::npos)
        return {OpenFolder(root, "", false), rel};
    return {OpenFolder(root, rel.substr(0, slash), true), rel.substr(slash + 1)};
}

} // namespace

TempTree::TempTree() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/pv-test-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real name only afterwards.
    Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    root = pattern;
    // mkdtemp creates the folder for its owner alone; other users need this to enter.
    chmod(root.c_str(), 0755);
}

TempTree::~TempTree() {
    RemoveAt(AT_FDCWD, root.c_str());
}

std::string TempTree::Path(const std::string& rel) const {
    return root + "/" + rel;
}

void TempTree::File(const std::string& rel, const std::string& bytes, std::time_t mtime) const {
    const auto [dir, name] = Parent(root, rel);
    const int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    close(dir);
    Check(fd >= 0, "open " + rel);
    const bool written =
        write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    bool timed = true;
    // Set after the write, which would itself update the time. 0 means "leave it"; Time can set 0
    // itself.
    if (mtime != 0) {
        const timespec times[2] = {{mtime, 0}, {mtime, 0}};
        timed = futimens(fd, times) == 0;
    }
    close(fd);
    Check(written, "write " + rel);
    Check(timed, "futimens " + rel);
}

void TempTree::SparseFile(const std::string& rel, std::uint64_t size) const {
    File(rel, "");
    const std::string path = Path(rel);
    // Growing the empty file leaves a hole that reads as zeros.
    Check(truncate(path.c_str(), static_cast<off_t>(size)) == 0, "truncate " + path);
}

void TempTree::Folder(const std::string& rel) const {
    close(OpenFolder(root, rel, true));
}

void TempTree::Link(const std::string& rel, const std::string& target) const {
    const auto [dir, name] = Parent(root, rel);
    const bool ok = symlinkat(target.c_str(), dir, name.c_str()) == 0;
    close(dir);
    Check(ok, "symlink " + rel);
}

void TempTree::HardLink(const std::string& rel, const std::string& existing) const {
    const auto [dir, name] = Parent(root, rel);
    const auto [from, fromName] = Parent(root, existing);
    // With flags 0, a symbolic link at `existing` is linked itself, not followed.
    const bool ok = linkat(from, fromName.c_str(), dir, name.c_str(), 0) == 0;
    close(from);
    close(dir);
    Check(ok, "link " + rel);
}

void TempTree::Fifo(const std::string& rel) const {
    const auto [dir, name] = Parent(root, rel);
    const bool ok = mkfifoat(dir, name.c_str(), 0644) == 0;
    close(dir);
    Check(ok, "mkfifo " + rel);
}

void TempTree::Chmod(const std::string& rel, unsigned mode) const {
    const auto [dir, name] = Parent(root, rel);
    const bool ok = fchmodat(dir, name.c_str(), static_cast<mode_t>(mode), 0) == 0;
    close(dir);
    Check(ok, "chmod " + rel);
}

void TempTree::Time(const std::string& rel, std::time_t mtime) const {
    const auto [dir, name] = Parent(root, rel);
    const timespec times[2] = {{mtime, 0}, {mtime, 0}};
    // Works by name without opening the entry, so a FIFO cannot block it.
    const bool ok = utimensat(dir, name.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
    close(dir);
    Check(ok, "utimensat " + rel);
}
