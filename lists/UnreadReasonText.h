#pragma once

#include "engine/RunOutcome.h"

#include <string>

/// Why an entry could not be read, in the window's words, from the reason's code
/// (UnreadEntry::error: an errno, kUnreadNotRegularFile, kUnreadDanglingLink): the one wording
/// of the message pane, the results log and the candidate panel.
std::string UnreadReasonText(int error);
