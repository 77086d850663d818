#pragma once

#include <cstddef>

/// How one run's scan divides threads and folder descriptors.
struct ScanPlan {
    unsigned threads = 1; ///< walker threads; 1 scans on the worker itself, one entry per Step
    std::size_t descriptors = 2; ///< folders each walker may keep open
    /// The engine's own choice: how many walkers walk at once follows what they walk per
    /// second (CScanPace); a count the user gave is kept.
    bool adaptive = false;
};

/// The plan for a run given the engine's thread setting (0: DefaultThreadCount), fitted to the
/// descriptors the process still has free (FreeDescriptors), so that walkers never run out.
ScanPlan PlanScan(unsigned requestedThreads);
