#pragma once

#include "engine/RunOutcome.h"

#include <string>

/// Why an entry could not be read, in the window's words, from the reason's code
/// (UnreadEntry::error: the system's error code, kUnreadNotRegularFile, kUnreadDanglingLink): the
/// one wording of the message pane, the results log and the candidate panel, in both windows.
/// Windows' codes are worded by the system (SystemErrorText).
std::string UnreadReasonText(int error);
