#pragma once

#include <string>

/// The engine's own choice of reader threads for a run over two roots: the default thread count
/// (DefaultThreads.h). All of them read what memory already holds; how many of them read from a
/// disk at once follows the throughput measured during the run (CReaderController), starting
/// with StartingDiskReaders.
unsigned DefaultReaderCount(const std::string& leftRoot, const std::string& rightRoot);

/// Readers on the disks when a run starts, before measured throughput decides: 2 when either
/// root lies on a rotational disk, 4 otherwise; at most `most`.
unsigned StartingDiskReaders(const std::string& leftRoot, const std::string& rightRoot,
                             unsigned most);

/// True when `path` lies on a rotational disk: on Linux a block device that sysfs calls
/// rotational (queue/rotational is 1; a partition answers for its disk), on Windows a volume
/// whose disk reports a seek penalty. False when it cannot be told (tmpfs, network, no sysfs).
bool IsOnRotationalDisk(const std::string& path);
