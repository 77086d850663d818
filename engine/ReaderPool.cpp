#include "ReaderPool.h"

#include <chrono>
#include <exception>
#include <new>
#include <numeric>
#include <stdexcept>

namespace {

std::atomic<bool> failNextGroup{false};

// How often a waiting worker looks at the stop request: well within the 100 ms a stop may take.
constexpr std::chrono::milliseconds kStopPoll{10};

} // namespace

void CReaderPool::FailNextGroupForTests() noexcept {
    failNextGroup.store(true);
}

CReaderPool::CReaderPool(const PairingInputs& inputs, std::vector<NameGroup> groups_, unsigned threads)
    : in(inputs), groups(std::move(groups_)) {
    in.stop.cancel = &cancel;
    found[0].assign(in.files[0]->size(), 0);
    found[1].assign(in.files[1]->size(), 0);
    status = std::make_unique<std::atomic<std::uint8_t>[]>(groups.size());
    for (std::size_t k = 0; k < groups.size(); ++k)
        status[k].store(kPending, std::memory_order_relaxed);
    order = DiskOrder();
    const unsigned count = std::max(1u, threads);
    readers.reserve(count);
    try {
        for (unsigned t = 0; t < count; ++t)
            readers.emplace_back([this] { Read(); });
    } catch (...) {
        cancel.store(true);
        for (std::thread& r : readers)
            r.join();
        throw;
    }
}

CReaderPool::~CReaderPool() {
    cancel.store(true);
    for (std::thread& r : readers)
        r.join();
}

std::vector<std::uint32_t> CReaderPool::DiskOrder() const {
    std::vector<std::uint32_t> o(groups.size());
    std::iota(o.begin(), o.end(), 0u);
    return o;
}

// One reader: takes the next group in `order` until none is left, the run stops or the pool
// fails. Each reader has its own judge (blocks, digest context, folder descriptors).
void CReaderPool::Read() {
    try {
        CGroupJudge judge(in);
        for (;;) {
            if (in.stop.Now() || failed.load(std::memory_order_acquire))
                return;
            const std::size_t at = next.fetch_add(1, std::memory_order_relaxed);
            if (at >= order.size())
                return;
            const std::size_t k = order[at];
            if (failNextGroup.exchange(false))
                throw std::bad_alloc();
            const NameGroup& g = groups[k];
            const bool judged = judge.Judge(g, found[0].data() + g.left, found[1].data() + g.right);
            Finish(k, judged ? kDone : kAbandoned);
            if (!judged)
                return;
        }
    } catch (const std::bad_alloc&) {
        Fail(RunFailure::OutOfMemory, std::string());
    } catch (const std::exception& e) {
        Fail(RunFailure::Other, e.what());
    } catch (...) {
        Fail(RunFailure::Other, "unknown error in a reader");
    }
}

// Publishes a group's verdicts (release: the worker reads them after its acquire) and wakes
// the worker when it waits for this very group.
void CReaderPool::Finish(std::size_t index, std::uint8_t value) {
    status[index].store(value, std::memory_order_seq_cst);
    if (awaited.load(std::memory_order_seq_cst) == index) {
        { const std::lock_guard<std::mutex> guard(lock); }
        wake.notify_all();
    }
}

void CReaderPool::Fail(RunFailure why, std::string detail) {
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (failure == RunFailure::None) {
            failure = why;
            failureDetail = std::move(detail);
        }
        failed.store(true, std::memory_order_release);
    }
    wake.notify_all();
}

bool CReaderPool::WaitForGroup(std::size_t index) {
    std::unique_lock<std::mutex> guard(lock);
    awaited.store(index, std::memory_order_seq_cst);
    for (;;) {
        if (failure == RunFailure::OutOfMemory)
            throw std::bad_alloc();
        if (failure == RunFailure::Other)
            throw std::runtime_error(failureDetail);
        const std::uint8_t s = status[index].load(std::memory_order_seq_cst);
        if (s == kDone)
            return true;
        const StopCheck runStop{in.stop.state, nullptr};
        if (s == kAbandoned || runStop.Now())
            return false;
        wake.wait_for(guard, kStopPoll);
    }
}
