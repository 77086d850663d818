#pragma once

/// Catches the first SIGINT in a flag that the main loop polls; a second SIGINT ends the
/// process the default way (for a run stuck where it cannot notice a stop).
void InstallStopSignal();

/// True once SIGINT has arrived since InstallStopSignal.
bool StopSignalled() noexcept;
