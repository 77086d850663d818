#include "engine/content/RenamedCopies.h"

#include "engine/NameOrder.h"
#include "engine/RunOutcome.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace {
// Below this many candidates to hash, starting threads costs more than it saves.
constexpr std::size_t kFilesPerThread = 4;
// Candidates hashed together before looking for the copy among them.
constexpr std::size_t kBatchFiles = 64;
} // namespace

CRenamedCopies::CRenamedCopies(const PairingInputs& inputs, unsigned threads_)
    : in(inputs), folders(*inputs.roots[0], *inputs.roots[1]),
      hasher(inputs.blockSize, inputs.stop), threads(std::max(threads_, 1u)) {
    for (int side = 0; side < 2; ++side) {
        const CEntryTable& files = *in.files[side];
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!files.IsFolder(i))
                bySize[side].emplace_back(files.Size(i), static_cast<std::int32_t>(i));
        }
        // Ties stay in name order, so the first copy found is the first in name order.
        std::stable_sort(bySize[side].begin(), bySize[side].end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
}

CRenamedCopies::Answer CRenamedCopies::Find(int side, std::int32_t index) {
    const CEntryTable& files = *in.files[side];
    const CEntryTable& others = *in.files[1 - side];
    if (files.IsFolder(index))
        return Answer::NotFound;
    const int other = 1 - side;
    const auto& sizes = bySize[other];
    const std::uint64_t size = files.Size(index);
    auto at = std::lower_bound(sizes.begin(), sizes.end(), size,
                               [](const auto& e, std::uint64_t s) { return e.first < s; });
    std::vector<std::int32_t> candidates;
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
        candidates.push_back(candidate);
    }
    if (candidates.empty())
        return Answer::NotFound;
    const Digest* own = DigestOf(side, index);
    if (own == nullptr)
        return Answer::Stopped;
    if (!own->readable)
        return Answer::NotFound;
    // In batches of a fixed size, so that what is hashed (and noted) before the copy is found
    // does not depend on the number of threads.
    for (std::size_t first = 0; first < candidates.size(); first += kBatchFiles) {
        const std::size_t end = std::min(candidates.size(), first + kBatchFiles);
        std::vector<std::int32_t> wanted;
        for (std::size_t k = first; k < end; ++k) {
            if (digests[other].count(candidates[k]) == 0)
                wanted.push_back(candidates[k]);
        }
        if (!MakeDigests(other, wanted))
            return Answer::Stopped;
        for (std::size_t k = first; k < end; ++k) {
            const Digest& theirs = digests[other].at(candidates[k]);
            if (theirs.readable && theirs.value == own->value) {
                matches[side].push_back(RenamedMatch{index, candidates[k]});
                return Answer::Found;
            }
        }
    }
    return Answer::NotFound;
}

const CRenamedCopies::Digest* CRenamedCopies::DigestOf(int side, std::int32_t index) {
    const auto known = digests[side].find(index);
    if (known != digests[side].end())
        return &known->second;
    Digest d;
    if (!Hash(side, index, folders, hasher, d))
        return nullptr;
    return &digests[side].emplace(index, d).first->second;
}

bool CRenamedCopies::MakeDigests(int side, const std::vector<std::int32_t>& wanted) {
    std::vector<Digest> made(wanted.size());
    const unsigned helpers =
        static_cast<unsigned>(std::min<std::size_t>(threads, wanted.size() / kFilesPerThread));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    std::mutex failureLock;
    std::exception_ptr failure;
    // Each thread takes the next file not taken; each has its own folder cache and hasher.
    const auto work = [&](CFolderHandles& cache, CContentDigest& with) {
        for (std::size_t k = next++; k < wanted.size() && !stopped; k = next++) {
            if (!Hash(side, wanted[k], cache, with, made[k]))
                stopped = true;
        }
    };
    if (helpers <= 1) {
        work(folders, hasher);
    } else {
        std::vector<std::thread> pool;
        pool.reserve(helpers);
        const auto joinAll = [&pool] {
            for (std::thread& t : pool)
                t.join();
        };
        for (unsigned t = 0; t < helpers; ++t) {
            try {
                pool.emplace_back([&] {
                    try {
                        CFolderHandles cache(*in.roots[0], *in.roots[1]);
                        CContentDigest with(in.blockSize, in.stop);
                        work(cache, with);
                    } catch (...) {
                        const std::lock_guard<std::mutex> guard(failureLock);
                        failure = std::current_exception();
                        stopped = true;
                    }
                });
            } catch (const std::exception& e) {
                // The threads started are joined before the failure leaves: a thread that
                // cannot be started fails the run.
                stopped = true;
                joinAll();
                throw std::runtime_error(std::string("cannot start a hashing thread: ") + e.what());
            }
        }
        joinAll();
        if (failure)
            std::rethrow_exception(failure);
    }
    if (stopped)
        return false;
    for (std::size_t k = 0; k < wanted.size(); ++k)
        digests[side].emplace(wanted[k], made[k]);
    return true;
}

bool CRenamedCopies::Hash(int side, std::int32_t index, CFolderHandles& cache, CContentDigest& with,
                          Digest& out) const {
    const CEntryTable& files = *in.files[side];
    const bool flagsKnown = files.KindOf(index) != CEntryTable::KindUnknown;
    int error = 0;
    out = Digest{};
    if (files.KindOf(index) == CEntryTable::KindDanglingLink) {
        error = kUnreadDanglingLink;
    } else if (files.KindOf(index) == CEntryTable::KindSpecial) {
        error = kUnreadNotRegularFile; // never opened: opening a FIFO or a device can act on it
    } else {
        const int fd = cache.Open(side, files.Folder(index), error);
        if (fd >= 0) {
            const DigestResult r =
                with.HashWhole(FileLocation{fd, files.NameText(index), flagsKnown});
            if (r.kind == DigestResult::Stopped)
                return false;
            out.readable = r.kind == DigestResult::Done;
            out.value = r.digest;
            error = r.error;
        }
    }
    if (!out.readable)
        in.noteUnread(*in.roots[side] + files.Folder(index) + std::string(files.Name(index)),
                      error);
    return true;
}
