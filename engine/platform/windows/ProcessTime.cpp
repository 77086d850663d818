/*
 * Adds the kernel and user time the process has used so far, in seconds; a failed query gives 0.
 */
#include "engine/platform/ProcessTime.h"

#include <windows.h>

double ProcessCpuSeconds() noexcept {
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    // In units of 100 ns.
    const auto seconds = [](const FILETIME& t) {
        // The high half is widened before the shift; 25,000,000 ticks give 2.5.
        const ULONGLONG ticks = (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
        return static_cast<double>(ticks) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}
