#include "engine/scan/ScanPlan.h"

#include "engine/DefaultThreads.h"
#include "engine/platform/DescriptorLimit.h"

#include <algorithm>

namespace {

constexpr unsigned kMostThreads = 64;
// More open ancestors than this buys nothing: real trees are far shallower.
constexpr std::size_t kMostPerWalker = 64;
// Below this many per walker, fewer walkers are better than walkers reopening folders.
constexpr std::size_t kFewestPerWalker = 8;

} // namespace

ScanPlan PlanScan(unsigned requestedThreads) {
    unsigned threads = requestedThreads;
    if (threads == 0)
        threads = DefaultThreadCount();
    threads = std::min(threads, kMostThreads);
    // A quarter (at most 64) is left for the rest of the program: content comparison, the
    // window, the results log; two more for the roots.
    const std::size_t free = FreeDescriptors();
    const std::size_t reserve = std::min<std::size_t>(64, free / 4) + 2;
    const std::size_t usable = free > reserve ? free - reserve : 0;
    ScanPlan plan;
    plan.adaptive = requestedThreads == 0;
    plan.threads =
        static_cast<unsigned>(std::clamp<std::size_t>(usable / kFewestPerWalker, 1, threads));
    plan.descriptors = std::clamp<std::size_t>(usable / plan.threads, 2, kMostPerWalker);
    return plan;
}
