#include "engine/platform/ReaderCount.h"

#include "engine/DefaultThreads.h"

unsigned DefaultReaderCount(const std::string& leftRoot, const std::string& rightRoot) {
    if (IsOnRotationalDisk(leftRoot) || IsOnRotationalDisk(rightRoot))
        return 1;
    return DefaultThreadCount();
}
