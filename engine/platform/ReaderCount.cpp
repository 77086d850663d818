#include "engine/platform/ReaderCount.h"

#include "engine/DefaultThreads.h"

#include <algorithm>

unsigned DefaultReaderCount(const std::string&, const std::string&) {
    return DefaultThreadCount();
}

unsigned StartingDiskReaders(const std::string& leftRoot, const std::string& rightRoot,
                             unsigned most) {
    const bool rotational = IsOnRotationalDisk(leftRoot) || IsOnRotationalDisk(rightRoot);
    return std::clamp(rotational ? 2u : 4u, 1u, std::max(most, 1u));
}
