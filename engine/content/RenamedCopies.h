#pragma once

#include "engine/ReadMeter.h"
#include "engine/RunSnapshot.h"
#include "engine/content/ContentDigest.h"
#include "engine/content/GroupJudge.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// Looks for renamed copies: a file with no counterpart of its name that passes is also
/// compared with every file of the other side of the same size, by the SHA-256 of its whole
/// content, and the date criterion when the run asks for it. Only sound for runs that compare
/// content with an empty ignore list (equal content is then equal bytes).
///
/// The search of one file (Look) runs on a reader thread, ahead of the pairing position (the
/// reader pool hands out the files without a counterpart of their name); pairing then only
/// takes its answer (Find). One search hashes the file looked for, then, when it can be read,
/// the candidates of its size in name order until one is its copy. What a search hashes depends
/// only on the trees, never on the thread that runs it nor on what other searches did first,
/// so neither do results nor the files noted. Digests are shared: each file is hashed once
/// where no two searches want it at the same moment. A file that cannot be read is noted
/// (noteUnread) and never matches.
class CRenamedCopies {
public:
    /// What Find gave.
    enum class Answer { Found, NotFound };
    /// What one search (Look) gave.
    enum class Search {
        Done,       ///< The answer is kept for Find.
        WouldBlock, ///< Only what memory holds was to be read, and some data was not there.
        Stopped,    ///< A stop came first; nothing is decided.
    };

    /// `inputs` as the readers get them (entries with their kinds, roots, dates, stop,
    /// noteUnread); entries of the same name (already judged by pairing) are not searched
    /// again. What they point at must outlive this object. Only sorts sizes: reads no file.
    explicit CRenamedCopies(const PairingInputs& inputs);

    /// Any thread: whether entry `index` of side 0 (left) or 1 (right) is a file whose size some
    /// file of the other side has, so that a search may find its copy. Folders never match.
    bool MaySearch(int side, std::int32_t index) const noexcept {
        return slotOf[side][static_cast<std::size_t>(index)] >= 0;
    }
    /// A reader thread: looks for the copy of entry `index` of `side` (MaySearch) on the other
    /// side; the first in name order wins. Reads with the judge's folders and digest as its
    /// SetReading says, counting the bytes read of each side on `meters`. Each entry is looked
    /// for by one thread at a time; a search again after WouldBlock goes on from the digests
    /// made.
    Search Look(int side, std::int32_t index, CGroupJudge& judge, const ReadMeter (&meters)[2]);
    /// The worker, once the search of the entry is done (or when MaySearch is false): whether
    /// it has a copy; a copy found is kept for TakeMatches. Called in pairing order.
    Answer Find(int side, std::int32_t index);
    /// The entries found so far and their copies, in the order found (ascending entry index).
    std::vector<RenamedMatch> TakeMatches(int side) { return std::move(matches[side]); }

private:
    /// One file's digest, made by the first search that claims it.
    struct Slot {
        std::atomic<std::uint8_t> state{0}; // kNone, kClaimed, kMade
        bool readable = false;
        Sha256 value{};
    };
    struct Digest {
        bool readable = false;
        Sha256 value{};
    };
    Search DigestOf(int side, std::size_t slot, CGroupJudge& judge, const ReadMeter& meter,
                    Digest& out);

    PairingInputs in;
    /// Per side: the files whose size the other side has, by size, ties in name order.
    std::vector<std::pair<std::uint64_t, std::int32_t>> bySize[2];
    std::vector<std::int32_t> slotOf[2]; // per entry: its place in bySize, or -1
    std::unique_ptr<Slot[]> slots[2];    // per place in bySize
    std::vector<std::int32_t> copyOf[2]; // per entry: its copy found by Look, or -1
    std::vector<RenamedMatch> matches[2];
};
