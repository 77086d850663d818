#pragma once

#include "engine/ResultReason.h"
#include "engine/insight/CandidateLookup.h"

#include <cstddef>

/// The counterpart that decided a move (ResultReason Moved or Renamed) of entry `index` of
/// `side` in the lookup's snapshot: its index in the other side's array, or -1 when there is
/// none (the entry is no move). A renamed copy is the one the run found; a move by name is the
/// first candidate in the run's order that passes, which is known without reading anything
/// when only one candidate passes the other criteria, and is compared again otherwise.
std::ptrdiff_t MoveCounterpart(CCandidateLookup& lookup, int side, std::size_t index,
                               ResultReason reason);
