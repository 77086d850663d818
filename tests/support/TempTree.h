#pragma once

#include <cstdint>
#include <ctime>
#include <string>

/// A temporary folder tree built by a test, removed with everything in it on destruction.
/// Relative paths ('/'-separated) name entries below the tree's root; missing parent folders are
/// created. Every operation works relative to folder handles, so trees deeper than a whole path
/// can name work too. The calls into the operating system are all in TempTree.cpp (Linux) and
/// TempTreeWindows.cpp (Windows: under %TEMP%, '\' between the root and `rel` in Path, full
/// \\?\ paths so that no length limit applies, no FIFOs). A failure throws std::runtime_error,
/// which fails the test that asked for it.
class TempTree {
public:
    /// Creates an empty tree under $TMPDIR (or /tmp), readable by every user.
    TempTree();
    /// Removes the tree, making unreadable folders readable first.
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    /// Root of the tree, without a trailing '/'.
    const std::string& Root() const { return root; }
    /// Root + "/" + rel.
    std::string Path(const std::string& rel) const;
    /// Writes a file with exactly `bytes`; a nonzero `mtime` sets its last-write time.
    void File(const std::string& rel, const std::string& bytes, std::time_t mtime = 0) const;
    /// Creates a sparse file of `size` zero bytes that takes no disk space.
    void SparseFile(const std::string& rel, std::uint64_t size) const;
    /// Creates a folder (and its parents).
    void Folder(const std::string& rel) const;
    /// Creates a symbolic link at `rel` pointing to `target` (used as given).
    void Link(const std::string& rel, const std::string& target) const;
    /// Creates a hard link at `rel` to the existing file `existing` (both below the root).
    void HardLink(const std::string& rel, const std::string& existing) const;
    /// Creates a FIFO.
    void Fifo(const std::string& rel) const;
    /// Changes the permission bits of an entry (on Windows: no owner write bit sets the
    /// read-only attribute, else clears it).
    void Chmod(const std::string& rel, unsigned mode) const;
    /// Sets the last-write time of any entry (a folder, a FIFO; a link itself, not its target).
    void Time(const std::string& rel, std::time_t mtime) const;

private:
    std::string root;
};
