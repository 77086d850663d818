#pragma once

#include "engine/RunSnapshot.h"
#include "engine/content/ContentDigest.h"
#include "engine/content/GroupJudge.h"
#include "engine/platform/FolderHandles.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

/// Looks for renamed copies: a file with no counterpart of its name that passes is also
/// compared with every file of the other side of the same size, by the SHA-256 of its whole
/// content, and the date criterion when the run asks for it. Only sound for runs that compare
/// content with an empty ignore list (equal content is then equal bytes).
///
/// Digests are made lazily, once per file, and only for files whose size is present on the
/// other side: the file looked for first (on the worker thread), then, when it can be read, the
/// candidates of its size in name order, in batches of a fixed size shared out between
/// `threads` threads, until a batch holds the copy. The batches do not depend on the thread
/// count, so neither do results nor the files noted. A file that cannot be read is noted
/// (noteUnread) once and never matches; a stop is seen between blocks. A hashing thread that runs
/// out of memory fails Find with the same exception.
class CRenamedCopies {
public:
    /// What Find gave.
    enum class Answer { Found, NotFound, Stopped };

    /// `inputs` as the readers get them (entries with their kinds, roots, dates, stop,
    /// noteUnread); entries of the same name (already judged by pairing) are not searched again.
    /// What they point at must outlive this object.
    CRenamedCopies(const PairingInputs& inputs, unsigned threads);

    /// Looks for a renamed copy of entry `index` of side 0 (left) or 1 (right) on the other
    /// side; the first in name order wins and is kept for Matches. Folders never match.
    Answer Find(int side, std::int32_t index);
    /// The entries found so far and their copies, in the order found (ascending entry index).
    std::vector<RenamedMatch> TakeMatches(int side) { return std::move(matches[side]); }

private:
    struct Digest {
        bool readable = false;
        Sha256 value{};
    };
    /// The digest of entry `index` of `side`, made on first use; null on a stop.
    const Digest* DigestOf(int side, std::int32_t index);
    /// Makes the digests of `wanted` (entries of `side` not hashed yet). False on a stop.
    bool MakeDigests(int side, const std::vector<std::int32_t>& wanted);
    /// Hashes one entry with the given folder cache and hasher, noting it when unreadable;
    /// false on a stop.
    bool Hash(int side, std::int32_t index, CFolderHandles& cache, CContentDigest& with,
              Digest& out) const;

    PairingInputs in;
    std::vector<std::pair<std::uint64_t, std::int32_t>> bySize[2]; // files of each side, by size
    std::unordered_map<std::int32_t, Digest> digests[2];
    CFolderHandles folders;
    CContentDigest hasher;
    std::vector<RenamedMatch> matches[2];
    unsigned threads;
};
