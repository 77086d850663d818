#pragma once

#include "engine/RunOutcome.h"

#include <string>

/// A short English reason for an unread entry: the system's own text of its error ("Permission
/// denied", ...), "not a regular file", or "cannot be read" when no error is known.
std::string DescribeUnread(const UnreadEntry& entry);
/// A short English reason for a failed run ("out of memory", or the exception's text).
std::string DescribeFailure(const RunOutcome& outcome);
