/*
 * Finds, for a file on one side, a file with the same content under another name on the other
 * side. The constructor indexes each side's files by size; Find walks the candidates of equal size
 * and applies the cheap name and date tests before it compares digests. DigestOf remembers each
 * finished digest, so a file that is a candidate for several entries is read once.
 */
#include "RenamedCopies.h"

#include "RunOutcome.h"

#include <algorithm>

CRenamedCopies::CRenamedCopies(const PairingInputs& inputs, const std::vector<std::string>* keys_[2])
    : in(inputs), keys{keys_[0], keys_[1]}, folders(*inputs.roots[0], *inputs.roots[1]),
      hasher(inputs.blockSize, inputs.stop) {
    for (int side = 0; side < 2; ++side) {
        const std::vector<FileRecord>& files = *in.files[side];
        for (std::size_t i = 0; i < files.size(); ++i) {
            // Folders stay out of the index, so a file can never be paired with one.
            if (files[i].isFolder == 0)
                bySize[side].emplace_back(files[i].size, static_cast<std::int32_t>(i));
        }
        // Ties stay in name order, so the first copy found is the first in name order.
        std::stable_sort(bySize[side].begin(), bySize[side].end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
}

CRenamedCopies::Answer CRenamedCopies::Find(int side, std::int32_t index) {
    const FileRecord& entry = (*in.files[side])[index];
    if (entry.isFolder != 0)
        return Answer::NotFound;
    const int other = 1 - side;
    const auto& sizes = bySize[other];
    auto at = std::lower_bound(sizes.begin(), sizes.end(), entry.size,
                               [](const auto& e, std::uint64_t size) { return e.first < size; });
    const Digest* own = nullptr;
    for (; at != sizes.end() && at->first == entry.size; ++at) {
        const std::int32_t candidate = at->second;
        const FileRecord& copy = (*in.files[other])[candidate];
        // Entries of the same name were judged by pairing already.
        if ((*keys[other])[candidate] == (*keys[side])[index])
            continue;
        if (in.byDate && !DatesEqual(entry.modified, copy.modified, in.dateTolerance))
            continue;
        // The entry itself is hashed only once a candidate has passed the cheap tests; a file
        // without one is never read.
        if (own == nullptr) {
            own = DigestOf(side, index);
            if (own == nullptr)
                return Answer::Stopped;
            if (!own->readable)
                return Answer::NotFound;
        }
        // This call adds to the other side's digests only, so `own` stays valid.
        const Digest* theirs = DigestOf(other, candidate);
        if (theirs == nullptr)
            return Answer::Stopped;
        if (theirs->readable && theirs->value == own->value) {
            // The candidate stays in the index, so several entries may match the same copy.
            matches[side].push_back(RenamedMatch{index, candidate});
            return Answer::Found;
        }
    }
    return Answer::NotFound;
}

// Null means only that the run was stopped. A file that cannot be read is stored too, with
// `readable` false, so it is reported through noteUnread once and not tried again.
const CRenamedCopies::Digest* CRenamedCopies::DigestOf(int side, std::int32_t index) {
    const auto known = digests[side].find(index);
    if (known != digests[side].end())
        return &known->second;
    const FileRecord& f = (*in.files[side])[index];
    const std::vector<std::uint8_t>& regular = *in.regular[side];
    // The flags count only when there is one per file; otherwise the file is opened without that
    // knowledge, and the hasher is told so.
    const bool flagsKnown = regular.size() == in.files[side]->size();
    Digest d;
    int error = 0;
    if (flagsKnown && regular[static_cast<std::size_t>(index)] == 0) {
        error = kUnreadNotRegularFile; // never opened: opening a FIFO or a device can act on it
    } else {
        const int fd = folders.Open(side, f.folder, error);
        if (fd >= 0) {
            const DigestResult r = hasher.HashWhole(FileLocation{fd, f.name.c_str(), flagsKnown});
            // Leaving here stores and reports nothing, so a stop is not mistaken for an unreadable
            // file.
            if (r.kind == DigestResult::Stopped)
                return nullptr;
            d.readable = r.kind == DigestResult::Done;
            d.value = r.digest;
            error = r.error;
        }
    }
    if (!d.readable)
        in.noteUnread(*in.roots[side] + f.folder + f.name, error);
    return &digests[side].emplace(index, d).first->second;
}
