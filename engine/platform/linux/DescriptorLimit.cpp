/*
 * Raises the soft limit on open descriptors to the hard one, and tells how many more descriptors
 * or readers fit under the soft limit. Both counts read the limit when called, so raising it first
 * can give larger answers. A failed query or an unlimited soft limit counts as plenty.
 */
#include "engine/platform/DescriptorLimit.h"

#include <algorithm>
#include <dirent.h>
#include <sys/resource.h>

void RaiseDescriptorLimit() noexcept {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

std::size_t FreeDescriptors() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1u << 20;
    std::size_t openNow = 64; // a guess when /proc cannot tell
    if (DIR* fds = opendir("/proc/self/fd")) {
        openNow = 0;
        while (readdir(fds) != nullptr)
            ++openNow; // ".", ".." and the listing's own descriptor make up for rounding
        closedir(fds);
    }
    const auto soft = static_cast<std::size_t>(limit.rlim_cur);
    // The subtraction is unsigned and would wrap if more were open than the limit now allows.
    return soft > openNow ? soft - openNow : 0;
}

unsigned ReadersWithinDescriptorLimit(unsigned wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::max(1u, wanted);
    // A limit below 40 gives 0 here, which the clamp's upper bound lifts to 1.
    const auto fit = static_cast<unsigned>(
        std::min<rlim_t>(limit.rlim_cur / 2 / kDescriptorsPerReader, 1u << 16));
    return std::clamp(wanted, 1u, std::max(1u, fit));
}
