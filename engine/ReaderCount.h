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
