#pragma once

/// Processor time the whole process has used so far, user and system together, in seconds; 0
/// when the system cannot tell. Cheap enough to ask a few times a second.
double ProcessCpuSeconds() noexcept;
