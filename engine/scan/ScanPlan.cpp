#include "engine/scan/ScanPlan.h"

#include <algorithm>
#include <dirent.h>
#include <sys/resource.h>
#include <thread>

namespace {

constexpr unsigned kDefaultMostThreads = 16;
constexpr unsigned kMostThreads = 64;
// More open ancestors than this buys nothing: real trees are far shallower.
constexpr std::size_t kMostPerWalker = 64;
// Below this many per walker, fewer walkers are better than walkers reopening folders.
constexpr std::size_t kFewestPerWalker = 8;

} // namespace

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
    return soft > openNow ? soft - openNow : 0;
}

ScanPlan PlanScan(unsigned requestedThreads) {
    unsigned threads = requestedThreads;
    if (threads == 0)
        threads = std::min(std::max(std::thread::hardware_concurrency(), 1u), kDefaultMostThreads);
    threads = std::min(threads, kMostThreads);
    // A quarter (at most 64) is left for the rest of the program: content comparison, the
    // window, the results log; two more for the roots.
    const std::size_t free = FreeDescriptors();
    const std::size_t reserve = std::min<std::size_t>(64, free / 4) + 2;
    const std::size_t usable = free > reserve ? free - reserve : 0;
    ScanPlan plan;
    plan.threads =
        static_cast<unsigned>(std::clamp<std::size_t>(usable / kFewestPerWalker, 1, threads));
    plan.descriptors = std::clamp<std::size_t>(usable / plan.threads, 2, kMostPerWalker);
    return plan;
}
