#pragma once

/// Run states of CCompareEngine::state. The engine, the stop checks of its threads and the
/// user interface all read the same values from here.
enum EngineState : int {
    Idle = 0,          ///< No run, or the run has ended; a new run may start.
    ScanCheck = 1,     ///< Scanning; the folder to check (left side) is not yet complete.
    ScanSearch = 2,    ///< Scanning; only the folder to search in (right side) is left.
    Pairing = 3,       ///< Both lists sorted; pairs are being compared.
    StopRequested = 4, ///< The user interface asked the run to stop; only Reset leaves this state.
};
