/*
 * Builds real files, folders, links and pipes for tests under a fresh temporary folder and deletes
 * them when the object goes. Relative names are joined to the root by Path, and the methods that
 * create files, links or pipes first make the missing parent folders. A failed step while building
 * throws through Check, whereas the destructor ignores errors.
 */
#include "TempTree.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void Check(bool ok, const std::string& what) {
    if (!ok)
        throw std::runtime_error("TempTree: " + what);
}

} // namespace

namespace {

void MakeFolders(const std::string& path);

} // namespace

TempTree::TempTree() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/pv-engine-XXXXXX";
    // mkdtemp replaces the X's inside the string itself, so root may be taken from pattern only
    // after this call.
    Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    root = pattern;
    // mkdtemp creates the folder for its owner alone (0700).
    chmod(root.c_str(), 0755);
}

TempTree::~TempTree() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A test may have taken rights away with Chmod, and a folder must be readable to be
        // emptied. The iterator opens a folder only on the next increment, after its mode is
        // restored. Links are left out because chmod would change their target, perhaps outside
        // the tree.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            chmod(it->path().c_str(), 0755);
    }
    chmod(root.c_str(), 0755);
    fs::remove_all(root, ec);
}

std::string TempTree::Path(const std::string& rel) const {
    return root + "/" + rel;
}

namespace {

// mkdir on every prefix (the library's create_directories gives up on deep paths).
void MakeFolders(const std::string& path) {
    // The search starts at 1 to pass over the leading slash: "/tmp/a/b" gives "/tmp", "/tmp/a"
    // and, at npos, the whole path.
    for (std::size_t p = path.find('/', 1); ; p = path.find('/', p + 1)) {
        const std::string prefix = path.substr(0, p);
        struct stat st {};
        if (stat(prefix.c_str(), &st) != 0)
            Check(mkdir(prefix.c_str(), 0755) == 0, "mkdir " + prefix);
        else
            Check(S_ISDIR(st.st_mode), "not a folder: " + prefix);
        if (p == std::string::npos)
            return;
    }
}

} // namespace

void TempTree::Parents(const std::string& rel) const {
    const std::size_t slash = rel.find_last_of('/');
    if (slash != std::string::npos)
        MakeFolders(Path(rel.substr(0, slash)));
}

void TempTree::File(const std::string& rel, const std::string& bytes, std::time_t mtime) const {
    Parents(rel);
    const std::string path = Path(rel);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Check(fd >= 0, "open " + path);
    // A short write counts as a failure; the result is kept so that the descriptor is closed
    // before Check can throw.
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    Check(written, "write " + path);
    // Zero means that the file keeps the time of its writing.
    if (mtime != 0) {
        const timespec times[2] = {{mtime, 0}, {mtime, 0}};
        Check(utimensat(AT_FDCWD, path.c_str(), times, 0) == 0, "utimensat " + path);
    }
}

void TempTree::SparseFile(const std::string& rel, std::uint64_t size) const {
    File(rel, "");
    const std::string path = Path(rel);
    // Growing the empty file by truncate writes no data, so a huge size takes almost no disk where
    // the file system supports holes.
    Check(truncate(path.c_str(), static_cast<off_t>(size)) == 0, "truncate " + path);
}

void TempTree::Folder(const std::string& rel) const {
    std::string path = Path(rel);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    MakeFolders(path);
}

void TempTree::Link(const std::string& rel, const std::string& target) const {
    Parents(rel);
    // The target is stored as given, so it may be relative to the link's folder or not exist at
    // all.
    Check(symlink(target.c_str(), Path(rel).c_str()) == 0, "symlink " + rel);
}

void TempTree::Fifo(const std::string& rel) const {
    Parents(rel);
    Check(mkfifo(Path(rel).c_str(), 0644) == 0, "mkfifo " + rel);
}

void TempTree::Chmod(const std::string& rel, unsigned mode) const {
    Check(chmod(Path(rel).c_str(), static_cast<mode_t>(mode)) == 0, "chmod " + rel);
}
