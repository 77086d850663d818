/*
 * Turns a candidate's verdict and comparison outcomes into words from the string table, loading
 * the text anew on each call. Each switch lists its cases without a default, and the one case that
 * only breaks shares the final return with any value not listed. For the outcomes that final text
 * is the not-asked one, for the verdict the failing one. An unread content outcome also gets a
 * reason, built from the candidate's error code.
 */
#include "CandidateTexts.h"

#include "engine/RunOutcome.h"
#include "lists/UnreadReasonText.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"

std::wstring VerdictText(CandidateVerdict verdict) {
    switch (verdict) {
    case CandidateVerdict::RenamedCopy:
        return LoadResourceText(IDS_VERDICT_RENAMED);
    case CandidateVerdict::Decides:
        return LoadResourceText(IDS_VERDICT_DECIDES);
    case CandidateVerdict::Passes:
        return LoadResourceText(IDS_VERDICT_PASSES);
    case CandidateVerdict::KindDiffers:
        return LoadResourceText(IDS_VERDICT_KIND);
    case CandidateVerdict::SameFile:
        return LoadResourceText(IDS_VERDICT_SAME_FILE);
    case CandidateVerdict::FolderUnread:
        return LoadResourceText(IDS_VERDICT_FOLDER_UNREAD);
    // Breaking here instead of returning keeps a value outside the listed cases from leaving the
    // function without a result.
    case CandidateVerdict::Fails:
        break;
    }
    return LoadResourceText(IDS_VERDICT_FAILS);
}

std::wstring DateOutcomeText(DateOutcome outcome) {
    switch (outcome) {
    case DateOutcome::Equal:
        return LoadResourceText(IDS_OUTCOME_EQUAL);
    case DateOutcome::Newer:
        return LoadResourceText(IDS_OUTCOME_NEWER);
    case DateOutcome::Older:
        return LoadResourceText(IDS_OUTCOME_OLDER);
    case DateOutcome::NotAsked:
        break;
    }
    return LoadResourceText(IDS_OUTCOME_NOT_ASKED);
}

std::wstring SizeOutcomeText(SizeOutcome outcome) {
    switch (outcome) {
    case SizeOutcome::Equal:
        return LoadResourceText(IDS_OUTCOME_EQUAL);
    case SizeOutcome::Larger:
        return LoadResourceText(IDS_OUTCOME_LARGER);
    case SizeOutcome::Smaller:
        return LoadResourceText(IDS_OUTCOME_SMALLER);
    case SizeOutcome::NotAsked:
        break;
    }
    return LoadResourceText(IDS_OUTCOME_NOT_ASKED);
}

// Takes the whole candidate, not just the outcome, because the unread case also needs its
// notReadError.
std::wstring ContentOutcomeText(const Candidate& candidate) {
    switch (candidate.content) {
    case ContentOutcome::Equal:
        return LoadResourceText(IDS_OUTCOME_EQUAL);
    case ContentOutcome::Different:
        return LoadResourceText(IDS_OUTCOME_DIFFERENT);
    case ContentOutcome::NotCompared:
        return LoadResourceText(IDS_OUTCOME_NOT_COMPARED);
    case ContentOutcome::NotRead:
        // The reason is appended directly, so the resource string has to bring its own separator
        // at its end.
        return LoadResourceText(IDS_OUTCOME_NOT_READ) + UnreadReasonWords(candidate.notReadError);
    case ContentOutcome::NotAsked:
        break;
    }
    return LoadResourceText(IDS_OUTCOME_NOT_ASKED);
}

std::wstring UnreadReasonWords(int error) {
    return WideText(UnreadReasonText(error));
}
