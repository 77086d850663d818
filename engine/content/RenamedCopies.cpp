#include "engine/content/RenamedCopies.h"

#include "engine/NameOrder.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

namespace {

enum : std::uint8_t { kNone = 0, kClaimed = 1, kMade = 2 };

} // namespace

CRenamedCopies::CRenamedCopies(const PairingInputs& inputs) : in(inputs) {
    std::vector<std::pair<std::uint64_t, std::int32_t>> all[2];
    // Each side's files by size, ties in name order (the entry index): the first copy found is
    // the first in name order. The keys are unique, so a plain sort keeps that order; the two
    // sides sort at once, since pairing waits for this.
    const auto sortSide = [&](int side) {
        const CEntryTable& files = *in.files[side];
        all[side].reserve(files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!files.IsFolder(i))
                all[side].emplace_back(files.Size(i), static_cast<std::int32_t>(i));
        }
        std::sort(all[side].begin(), all[side].end());
    };
    std::exception_ptr rightFailure;
    const auto sortRight = [&] {
        try {
            sortSide(1);
        } catch (...) {
            rightFailure = std::current_exception();
        }
    };
    std::thread right;
    try {
        right = std::thread(sortRight);
    } catch (const std::system_error&) {
        sortRight(); // no thread to spare: one after the other
    }
    try {
        sortSide(0);
    } catch (...) {
        if (right.joinable())
            right.join();
        throw;
    }
    if (right.joinable())
        right.join();
    if (rightFailure)
        std::rethrow_exception(rightFailure);
    // Only sizes both sides have can give a copy: the others need no digest.
    for (int side = 0; side < 2; ++side) {
        const auto& others = all[1 - side];
        auto at = others.begin();
        for (const auto& file : all[side]) {
            while (at != others.end() && at->first < file.first)
                ++at;
            if (at != others.end() && at->first == file.first)
                bySize[side].push_back(file);
        }
        slotOf[side].assign(in.files[side]->size(), -1);
        for (std::size_t k = 0; k < bySize[side].size(); ++k)
            slotOf[side][static_cast<std::size_t>(bySize[side][k].second)] =
                static_cast<std::int32_t>(k);
        slots[side] = std::make_unique<Slot[]>(bySize[side].size());
        copyOf[side].assign(in.files[side]->size(), -1);
    }
}

CRenamedCopies::Search CRenamedCopies::Look(int side, std::int32_t index, CGroupJudge& judge,
                                            const ReadMeter (&meters)[2]) {
    const CEntryTable& files = *in.files[side];
    const CEntryTable& others = *in.files[1 - side];
    const int other = 1 - side;
    copyOf[side][static_cast<std::size_t>(index)] = -1;
    if (!MaySearch(side, index))
        return Search::Done;
    const auto& sizes = bySize[other];
    const std::uint64_t size = files.Size(index);
    auto at = std::lower_bound(sizes.begin(), sizes.end(), size,
                               [](const auto& e, std::uint64_t s) { return e.first < s; });
    std::vector<std::size_t> candidates; // places in bySize[other]
    for (; at != sizes.end() && at->first == size; ++at) {
        const std::int32_t candidate = at->second;
        // Entries of the same name were judged by pairing already.
        if (NamesEqual(others.Name(candidate), files.Name(index)))
            continue;
        // A hard link or a link into the other tree is the file itself, not a copy.
        if (SameFile(others.Identity(candidate), files.Identity(index)))
            continue;
        if (in.byDate &&
            !DatesEqual(files.Modified(index), others.Modified(candidate), in.dateTolerance))
            continue;
        candidates.push_back(static_cast<std::size_t>(at - sizes.begin()));
    }
    if (candidates.empty())
        return Search::Done;
    Digest own;
    const Search made =
        DigestOf(side, static_cast<std::size_t>(slotOf[side][static_cast<std::size_t>(index)]),
                 judge, meters[side], own);
    if (made != Search::Done || !own.readable)
        return made;
    // In name order until the copy: the first copy in name order wins, and what is hashed on
    // the way depends only on the trees. (A candidate that cannot be read is noted whether or
    // not a copy comes before it: it is itself a file without a counterpart of its name, with
    // this one among its candidates, and its own search tries it.)
    for (const std::size_t candidate : candidates) {
        Digest theirs;
        const Search r = DigestOf(other, candidate, judge, meters[other], theirs);
        if (r != Search::Done)
            return r;
        if (theirs.readable && theirs.value == own.value) {
            copyOf[side][static_cast<std::size_t>(index)] = sizes[candidate].second;
            return Search::Done;
        }
    }
    return Search::Done;
}

// The digest of the file at `slot` of `side`: made once by the search that claims it; a search
// that finds it claimed by another makes its own rather than wait for that one.
CRenamedCopies::Search CRenamedCopies::DigestOf(int side, std::size_t slot, CGroupJudge& judge,
                                                const ReadMeter& meter, Digest& out) {
    Slot& s = slots[side][slot];
    std::uint8_t seen = s.state.load(std::memory_order_acquire);
    if (seen == kMade) {
        out = Digest{s.readable, s.value};
        return Search::Done;
    }
    const bool mine =
        seen == kNone && s.state.compare_exchange_strong(seen, kClaimed, std::memory_order_acq_rel);
    if (seen == kMade) {
        out = Digest{s.readable, s.value};
        return Search::Done;
    }
    const DigestResult d = judge.HashFile(side, bySize[side][slot].second, meter);
    Search r = Search::Done;
    if (d.kind == DigestResult::Stopped)
        r = Search::Stopped;
    else if (d.kind == DigestResult::WouldBlock)
        r = Search::WouldBlock;
    out = Digest{d.kind == DigestResult::Done, d.digest};
    if (mine) {
        if (r == Search::Done) {
            s.readable = out.readable;
            s.value = out.value;
        }
        s.state.store(r == Search::Done ? kMade : kNone, std::memory_order_release);
    }
    return r;
}

CRenamedCopies::Answer CRenamedCopies::Find(int side, std::int32_t index) {
    const std::int32_t copy = copyOf[side][static_cast<std::size_t>(index)];
    if (copy < 0)
        return Answer::NotFound;
    matches[side].push_back(RenamedMatch{index, copy});
    return Answer::Found;
}
