#pragma once

/// The most threads the engine starts on its own, for scanning and for reading contents.
inline constexpr unsigned kMaxDefaultThreads = 16;

/// The engine's own choice of threads when the run names no number: the number of cores, at
/// least 1 and at most kMaxDefaultThreads.
unsigned DefaultThreadCount() noexcept;
