/*
 * Puts the codes of an unread entry and of a failed run into short English text, one plain lookup
 * each.
 */
#include "engine/RunOutcome.h"

#include <cstring>

std::string DescribeUnread(const UnreadEntry& entry) {
    if (entry.error == 0)
        return "cannot be read";
    if (entry.error == kUnreadNotRegularFile)
        return "not a regular file";
    if (entry.error == kUnreadDanglingLink)
        return "the link leads nowhere";
    // The negative codes are not errno values, so both must be answered before strerror is asked.
    return std::strerror(entry.error);
}

std::string DescribeFailure(const RunOutcome& outcome) {
    switch (outcome.failure) {
    case RunFailure::None:
        return std::string();
    case RunFailure::OutOfMemory:
        return "out of memory";
    case RunFailure::Other:
        break;
    }
    return outcome.detail.empty() ? std::string("internal error") : outcome.detail;
}
