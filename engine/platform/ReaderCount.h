#pragma once

#include <string>

/// The most reader threads the engine starts on its own.
inline constexpr unsigned kMaxDefaultReaders = 16;

/// The engine's own choice of reader threads for a run over two roots: the number of cores (at
/// most kMaxDefaultReaders). All of them read what memory already holds; how many of them read
/// from a disk at once follows the throughput measured during the run (CReaderController),
/// starting with StartingDiskReaders.
unsigned DefaultReaderCount(const std::string& leftRoot, const std::string& rightRoot);

/// Readers on the disks when a run starts, before measured throughput decides: 2 when either
/// root lies on a rotational disk, 4 otherwise; at most `most`.
unsigned StartingDiskReaders(const std::string& leftRoot, const std::string& rightRoot,
                             unsigned most);

/// True when `path` lies on a block device that sysfs calls rotational (queue/rotational is 1;
/// a partition answers for its disk). False when it cannot be told (tmpfs, network, no sysfs).
bool IsOnRotationalDisk(const std::string& path);

/// Descriptors one reader may hold at once: its folder cache, both roots and the two files of
/// a comparison, with room to spare.
inline constexpr unsigned kDescriptorsPerReader = 20;

/// `wanted` readers, fewer when the soft limit on open descriptors could not hold them all
/// besides the scan's and the program's own (half the limit is left to those); at least 1.
unsigned ReadersWithinDescriptorLimit(unsigned wanted);
