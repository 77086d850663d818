#include "RunOutcomeText.h"

#include "lists/UnreadReasonText.h"
#include "res/Strings.h"

#include <cerrno>

std::string UnreadReasonText(const UnreadEntry& entry) {
    return UnreadReasonText(entry.error);
}

std::string RunFailureText(const RunOutcome& outcome) {
    switch (outcome.failure) {
    case RunFailure::None:
        return std::string();
    case RunFailure::OutOfMemory:
        return std::string(Str::RunFailed) + Str::FailOutOfMemory + '.';
    case RunFailure::Other:
        break;
    }
    // The exception's own text is not translated; it names what went wrong for a report.
    std::string text = std::string(Str::RunFailed) + Str::FailInternal;
    if (!outcome.detail.empty())
        text += " (" + outcome.detail + ')';
    return text + '.';
}
