#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

/// `offset` of the reads below that reads at the file's own position and moves it on, as a
/// plain sequential read does (what the system shows of a file being read).
inline constexpr std::uint64_t kAtFilePosition = ~std::uint64_t{0};

/// Reads up to `length` bytes at `offset` of `fd` only as far as memory already holds them,
/// never waiting for the disk. Returns the bytes read (0 at the end of the file), or -1 with
/// errno set; errno is EAGAIN when the data is not in memory, and also where the system cannot
/// read without waiting at all, so that such a read is simply left to a reader that may wait.
/// The miss starts the disk's read-ahead of that range, so a later read finds more in memory.
ssize_t ReadIfCached(int fd, void* buffer, std::size_t length, std::uint64_t offset) noexcept;

/// Reads up to `length` bytes at `offset` of `fd`, waiting for the disk as needed. Returns the
/// bytes read (0 at the end of the file), or -1 with errno set; EINTR is retried.
ssize_t ReadAt(int fd, void* buffer, std::size_t length, std::uint64_t offset) noexcept;

/// Moves the file's own position to `offset`; false when it cannot.
bool MoveFilePosition(int fd, std::uint64_t offset) noexcept;

/// Tells the system that `fd` is read from start to end (larger read-ahead); a hint only.
void AdviseSequential(int fd) noexcept;
