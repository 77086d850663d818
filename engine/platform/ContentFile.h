#pragma once

#include "engine/ReadMeter.h"
#include "engine/RunOutcome.h"

#include <cstddef>
#include <cstdint>
#include <string>

/// One file under content comparison: its descriptor and the block that holds the part of it
/// now being compared. The block memory belongs to the caller and is reused between files.
class CContentFile {
public:
    /// Uses `buffer` of `capacity` bytes as the block.
    CContentFile(unsigned char* buffer, std::size_t capacity) noexcept;
    /// Closes the file.
    ~CContentFile();
    CContentFile(const CContentFile&) = delete;
    CContentFile& operator=(const CContentFile&) = delete;

    /// Opens a regular file for reading: `name` relative to the folder descriptor `dirFd`
    /// (AT_FDCWD for a path). False when it cannot be opened or is not a regular file (FIFOs,
    /// devices, folders); such a file is never read. Unless `knownRegular` says that a stat has
    /// just found a regular file there (the scan's), the name is stat'ed first, so that nothing
    /// else is ever opened; a file swapped since is refused once open. `error` then says why.
    bool Open(int dirFd, const char* name, bool knownRegular = false);
    /// Opens a file by its path, as Open above.
    bool Open(const std::string& path, bool knownRegular = false);
    /// Tops the block up after its fill, reading until it is full or the file has no more data
    /// (a read returned nothing, or a short read reached the size the file had when opened).
    /// False on a read error (`error` says which).
    bool Read();
    /// The size the file had when it was opened.
    std::uint64_t SizeAtOpen() const noexcept { return sizeAtOpen; }
    /// Moves the bytes from the position to the fill to the front of the block, keeping the
    /// alignment of the two files for the next cycle.
    void Carry() noexcept;
    /// The open file's descriptor (-1 before Open), for reads of its own at given offsets.
    int Descriptor() const noexcept { return fd; }
    /// Continues reading at `bytes` from the start (after the caller has compared what lies
    /// before it by reads of its own); the block is emptied. False (with `error`) on failure.
    bool SkipTo(std::uint64_t bytes) noexcept;

    unsigned char* block;     ///< The block.
    std::size_t capacity;     ///< Size of the block.
    std::size_t fill = 0;     ///< Valid bytes at the start of the block.
    std::size_t position = 0; ///< Next byte to compare.
    bool atEnd = false;       ///< Read has found the end of the file: no more data follows.
    /// Why the last Open or Read failed: an errno, kNotRegularFile, or kWouldBlock.
    int error = 0;
    /// Read only what memory already holds: a read that would wait for the disk fails with
    /// kWouldBlock instead (CachedRead.h).
    bool cachedOnly = false;
    /// Where the bytes read are counted.
    ReadMeter meter;
    /// `error` of a read that would have waited for the disk (with `cachedOnly`).
    static constexpr int kWouldBlock = -2;
    /// `error` of a file that is not a regular file (a FIFO, socket, device or folder).
    static constexpr int kNotRegularFile = kUnreadNotRegularFile;

private:
    int fd = -1;
    std::uint64_t sizeAtOpen = 0; // st_size of the open file
    std::uint64_t offset = 0;     // bytes read so far
};
