/*
 * Turns the flags of one candidate into a single verdict by returning at the first test that
 * holds, so the order of the tests matters.
 */
#include "engine/insight/CandidateVerdict.h"

CandidateVerdict VerdictOf(const Inspection& inspection, std::size_t index) noexcept {
    const Candidate& c = inspection.candidates[index];
    // A renamed copy is also the deciding candidate, so the next test would hide it if it came
    // first.
    if (c.renamedCopy)
        return CandidateVerdict::RenamedCopy;
    if (static_cast<int>(index) == inspection.deciding)
        return CandidateVerdict::Decides;
    if (c.passes)
        return CandidateVerdict::Passes;
    if (c.kindDiffers)
        return CandidateVerdict::KindDiffers;
    if (c.sameFile)
        return CandidateVerdict::SameFile;
    if (c.folderUnread)
        return CandidateVerdict::FolderUnread;
    return CandidateVerdict::Fails;
}
