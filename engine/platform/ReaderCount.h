#pragma once

#include <string>

/// The most reader threads the engine starts on its own.
inline constexpr unsigned kMaxDefaultReaders = 16;

/// The engine's own choice of reader threads for a run over two roots: the number of cores
/// (at most kMaxDefaultReaders), or 1 when either root lies on a rotational disk, where
/// parallel reads would only make the heads seek.
unsigned DefaultReaderCount(const std::string& leftRoot, const std::string& rightRoot);

/// True when `path` lies on a block device that sysfs calls rotational (queue/rotational is 1;
/// a partition answers for its disk). False when it cannot be told (tmpfs, network, no sysfs).
bool IsOnRotationalDisk(const std::string& path);

/// Descriptors one reader may hold at once: its folder cache, both roots and the two files of
/// a comparison, with room to spare.
inline constexpr unsigned kDescriptorsPerReader = 20;

/// `wanted` readers, fewer when the soft limit on open descriptors could not hold them all
/// besides the scan's and the program's own (half the limit is left to those); at least 1.
unsigned ReadersWithinDescriptorLimit(unsigned wanted);
