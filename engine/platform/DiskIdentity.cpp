#include "engine/platform/DiskIdentity.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// "major:minor" of a sysfs block device folder's dev file, as one number.
std::uint64_t DeviceNumber(const std::string& folder) {
    std::ifstream in(folder + "/dev");
    unsigned long major = 0;
    unsigned long minor = 0;
    char colon = 0;
    if (!(in >> major >> colon >> minor) || colon != ':')
        return 0;
    return (static_cast<std::uint64_t>(major) << 32) | minor;
}

} // namespace

std::uint64_t DiskOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return 0;
    const std::uint64_t own =
        (static_cast<std::uint64_t>(major(st.st_dev)) << 32) | minor(st.st_dev);
    // Major 0 (tmpfs, overlay, network): no block device; the file system is its own disk.
    if (major(st.st_dev) == 0)
        return own | (std::uint64_t{1} << 63);
    const std::string device = "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" +
                               std::to_string(minor(st.st_dev));
    char real[PATH_MAX];
    if (realpath(device.c_str(), real) == nullptr)
        return own;
    std::string folder = real;
    struct stat probe {};
    if (stat((folder + "/partition").c_str(), &probe) == 0)
        folder = folder.substr(0, folder.find_last_of('/'));
    const std::uint64_t disk = DeviceNumber(folder);
    return disk != 0 ? disk : own;
}
