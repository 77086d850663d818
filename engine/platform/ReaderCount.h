#pragma once

#include <string>

/// The engine's own choice of reader threads for a run over two roots: the default thread
/// count (DefaultThreads.h), or 1 when either root lies on a rotational disk, where parallel
/// reads would only make the heads seek.
unsigned DefaultReaderCount(const std::string& leftRoot, const std::string& rightRoot);

/// True when `path` lies on a rotational disk: on Linux a block device that sysfs calls
/// rotational (queue/rotational is 1; a partition answers for its disk), on Windows a volume
/// whose disk reports a seek penalty. False when it cannot be told (tmpfs, network, no sysfs).
bool IsOnRotationalDisk(const std::string& path);
