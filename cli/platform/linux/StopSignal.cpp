/*
 * Turns SIGINT into a flag that the program polls through StopSignalled().
 */
#include "cli/StopSignal.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> g_stopSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

void OnStopSignal(int) {
    // A handler may do very little, so it only stores the flag. Relaxed order is enough because no
    // other data is published with it.
    g_stopSignalled.store(true, std::memory_order_relaxed);
}

} // namespace

void InstallStopSignal() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Restart interrupted writes; the handler is reset after its first call.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
}

bool StopSignalled() noexcept {
    return g_stopSignalled.load(std::memory_order_relaxed);
}
