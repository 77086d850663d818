// One large pair at the speed of memory: the files are cut into ranges compared side by side,
// so that the copying out of the page cache and the comparison run on several cores at once.
#include "engine/content/LargePairCompare.h"

#include "engine/platform/CachedRead.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t kBytesPerPart = std::uint64_t{16} << 20;

struct Range {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    LargePairOutcome outcome;
};

// Fills `length` bytes at `offset`; false with the outcome set when that is not possible.
bool ReadFull(int fd, unsigned char* into, std::size_t length, std::uint64_t offset,
              bool cachedOnly, const ReadMeter& meter, int& error,
              LargePairOutcome::Kind& failure) {
    std::size_t got = 0;
    while (got < length) {
        const std::uint64_t from = offset == kAtFilePosition ? kAtFilePosition : offset + got;
        const ssize_t n = cachedOnly ? ReadIfCached(fd, into + got, length - got, from)
                                     : ReadAt(fd, into + got, length - got, from);
        if (n < 0) {
            if (cachedOnly && errno == EAGAIN) {
                failure = LargePairOutcome::WouldBlock;
            } else {
                failure = LargePairOutcome::Unreadable;
                error = errno;
            }
            return false;
        }
        if (n == 0) {
            failure = LargePairOutcome::Changed;
            return false;
        }
        meter.Add(static_cast<std::uint64_t>(n));
        got += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

unsigned LargePairParts(std::uint64_t size, unsigned most) noexcept {
    const std::uint64_t parts = std::max<std::uint64_t>(size / kBytesPerPart, 1);
    return static_cast<unsigned>(std::clamp<std::uint64_t>(parts, 1, std::max(most, 1u)));
}

LargePairOutcome CompareLargePair(int leftFd, int rightFd, std::uint64_t size,
                                  const LargePairPlan& plan, StopCheck stop,
                                  const ReadMeter& leftMeter, const ReadMeter& rightMeter) {
    const unsigned parts = std::max(plan.parts, 1u);
    const std::size_t blockSize = std::max<std::size_t>(plan.blockSize, 4096);
    std::vector<Range> ranges(parts);
    const std::uint64_t step = size / parts;
    for (unsigned p = 0; p < parts; ++p) {
        ranges[p].from = p * step;
        ranges[p].to = p + 1 == parts ? size : (p + 1) * step;
    }
    // The first range, in file order, that has found something other than equality: ranges
    // after it stop, ranges before it go on.
    std::atomic<unsigned> firstSettled{parts};
    const auto compareRange = [&](unsigned p) {
        Range& r = ranges[p];
        const std::unique_ptr<unsigned char[]> left(new unsigned char[blockSize]);
        const std::unique_ptr<unsigned char[]> right(new unsigned char[blockSize]);
        // The first range is read at the files' own positions (which then show how far the
        // comparison got); the others at their offsets, which leaves those positions alone.
        const bool first = p == 0;
        for (std::uint64_t at = r.from; at < r.to; at += blockSize) {
            if (stop.Now()) {
                r.outcome.kind = LargePairOutcome::Stopped;
                break;
            }
            if (firstSettled.load(std::memory_order_relaxed) < p)
                return; // an earlier range decides; this one's outcome is never looked at
            const auto length =
                static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, r.to - at));
            LargePairOutcome::Kind failure = LargePairOutcome::Equal;
            const std::uint64_t offset = first ? kAtFilePosition : at;
            if (!ReadFull(leftFd, left.get(), length, offset, plan.cachedOnly, leftMeter,
                          r.outcome.leftError, failure) ||
                !ReadFull(rightFd, right.get(), length, offset, plan.cachedOnly, rightMeter,
                          r.outcome.rightError, failure)) {
                r.outcome.kind = failure;
                break;
            }
            if (std::memcmp(left.get(), right.get(), length) != 0) {
                r.outcome.kind = LargePairOutcome::Different;
                break;
            }
        }
        if (r.outcome.kind != LargePairOutcome::Equal) {
            unsigned seen = firstSettled.load(std::memory_order_relaxed);
            while (p < seen && !firstSettled.compare_exchange_weak(seen, p))
                ;
        }
    };
    // A helper that cannot get its blocks fails the whole comparison on the caller's thread.
    std::vector<std::exception_ptr> helperFailures(parts);
    const auto helper = [&](unsigned p) {
        try {
            compareRange(p);
        } catch (...) {
            helperFailures[p] = std::current_exception();
            firstSettled.store(0);
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(parts - 1);
    std::exception_ptr failed;
    try {
        for (unsigned p = 1; p < parts; ++p)
            helpers.emplace_back(helper, p);
    } catch (...) {
        failed = std::current_exception();
        firstSettled.store(0); // the helpers started stop at their next block
    }
    if (failed == nullptr) {
        try {
            compareRange(0);
        } catch (...) {
            failed = std::current_exception();
            firstSettled.store(0);
        }
    }
    for (std::thread& h : helpers)
        h.join();
    for (unsigned p = 1; p < parts && failed == nullptr; ++p)
        failed = helperFailures[p];
    if (failed != nullptr)
        std::rethrow_exception(failed);
    const unsigned settled = firstSettled.load();
    return settled < parts ? ranges[settled].outcome : LargePairOutcome{};
}
