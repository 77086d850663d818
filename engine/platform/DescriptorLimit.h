#pragma once

/// Raises the soft limit of open descriptors to the hard limit, so that folders and files can be
/// opened relative to their parents' descriptors without running out. Called once at the start
/// of each program; a failure leaves the limit as it was.
void RaiseDescriptorLimit() noexcept;
