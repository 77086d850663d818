#pragma once

#include <cstddef>

/// Raises the soft limit of open descriptors to the hard limit, so that folders and files can be
/// opened relative to their parents' descriptors without running out. Called once at the start
/// of each program; a failure leaves the limit as it was. Windows has no such limit: nothing to
/// do there.
void RaiseDescriptorLimit() noexcept;

/// Descriptors the process may still open: the soft limit less those open now (on Windows,
/// where handles are limited only by memory, a large fixed number).
std::size_t FreeDescriptors();

/// Descriptors one reader may hold at once: its folder cache, both roots and the two files of
/// a comparison, with room to spare.
inline constexpr unsigned kDescriptorsPerReader = 20;

/// `wanted` readers, fewer when the soft limit on open descriptors could not hold them all
/// besides the scan's and the program's own (half the limit is left to those); at least 1.
unsigned ReadersWithinDescriptorLimit(unsigned wanted);
