#pragma once

// Each system's call is in platform/<system>/StopSignal.cpp.

/// Catches the first Ctrl+C (Linux: SIGINT; Windows: the console's Ctrl+C or Ctrl+Break event)
/// in a flag that the main loop polls; a second one ends the process the default way (for a
/// run stuck where it cannot notice a stop).
void InstallStopSignal();

/// True once Ctrl+C has arrived since InstallStopSignal.
bool StopSignalled() noexcept;
