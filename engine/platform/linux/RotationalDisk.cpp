#include "engine/platform/ReaderCount.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>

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
