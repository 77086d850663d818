/*
 * Works out how many reader threads a run gets. The core count gives the total, the disks under
 * the two roots give how many start reading from disk, and the descriptor limit cuts a wanted
 * number down. Each of these counts is at least 1, and nothing is cached: every call asks the
 * system again.
 */
#include "engine/platform/ReaderCount.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

namespace {

bool ReadsOne(const std::string& file) {
    std::ifstream in(file);
    int value = 0;
    return static_cast<bool>(in >> value) && value == 1;
}

} // namespace

bool IsOnRotationalDisk(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0 || major(st.st_dev) == 0)
        return false; // major 0: no block device behind it (tmpfs, overlay, network)
    const std::string device = "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" +
                               std::to_string(minor(st.st_dev));
    // The sysfs entry is a link; only in its resolved path is the folder above a partition its
    // disk.
    char real[PATH_MAX];
    if (realpath(device.c_str(), real) == nullptr)
        return false;
    std::string folder = real;
    // A partition has no queue of its own: its disk is the folder above it.
    struct stat probe {};
    if (stat((folder + "/partition").c_str(), &probe) == 0)
        folder = folder.substr(0, folder.find_last_of('/'));
    return ReadsOne(folder + "/queue/rotational");
}

unsigned DefaultReaderCount(const std::string&, const std::string&) {
    // hardware_concurrency may return 0 when it cannot tell; the clamp turns that into 1.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores, 1u, kMaxDefaultReaders);
}

unsigned StartingDiskReaders(const std::string& leftRoot, const std::string& rightRoot,
                             unsigned most) {
    const bool rotational = IsOnRotationalDisk(leftRoot) || IsOnRotationalDisk(rightRoot);
    // std::clamp needs an upper bound no lower than its lower one, so a `most` of 0 counts as 1.
    return std::clamp(rotational ? 2u : 4u, 1u, std::max(most, 1u));
}

unsigned ReadersWithinDescriptorLimit(unsigned wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::max(1u, wanted);
    // A soft limit of 1024 gives 1024 / 2 / 20 = 25 readers. The cap comes before the cast, so a
    // huge limit cannot lose its high bits.
    const auto fit = static_cast<unsigned>(
        std::min<rlim_t>(limit.rlim_cur / 2 / kDescriptorsPerReader, 1u << 16));
    return std::clamp(wanted, 1u, std::max(1u, fit));
}
