#include "cli/StopSignal.h"

#include <atomic>
#include <windows.h>

namespace {

std::atomic<bool> g_stopSignalled{false};

// Runs on a thread of its own that the console starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE; // closing the console, logging off: the default ends the process
    // The second Ctrl+C goes to the default handler, which ends the process.
    return g_stopSignalled.exchange(true, std::memory_order_relaxed) ? FALSE : TRUE;
}

} // namespace

void InstallStopSignal() {
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool StopSignalled() noexcept {
    return g_stopSignalled.load(std::memory_order_relaxed);
}
