// Content comparison with ignored sequences.
//
// Both files are read block by block and compared byte by byte. At a difference an ignored
// sequence may be skipped in either file (longest first). The verdict depends only on the two
// files' bytes and the ignore list, never on the block size:
// - at a difference, each file must show at least the longest sequence's length, or all of its
//   remaining bytes; when either falls short while more data may follow, both blocks are
//   topped up first, before either file is tried;
// - bytes still unread in one block when the other block is used up are carried to the front
//   of their block, so the two files stay aligned across blocks;
// - end of file is known only from a read that returns nothing, or from a short read that
//   reaches the size the file had when opened, never from a block that had no room to read
//   into;
// - bytes of one file left over when the other has ended are a difference like any other, so
//   they make the files different unless they consist wholly of ignored sequences.
// The same scan runs on files' leading bytes held in memory (CompareSpans): a span is a block
// that cannot be topped up, so where the scan would top a block up, the spans decide nothing.
#include "engine/content/ContentComparer.h"

#include "engine/content/LargePairCompare.h"
#include "engine/platform/ContentFile.h"

#include <algorithm>
#include <cstring>

namespace {

enum BlockVerdict { kNeedMore, kDifferent, kEqual };

// Ranges of a large pair read side by side: more where memory holds the data than where a disk
// is read, whose heads or queue gain little from more streams of one pair.
constexpr unsigned kMostCachedParts = 4;
constexpr unsigned kMostDiskParts = 2;
// Stands in for the bytes of an empty span, which may have none.
const unsigned char kNoBytes[1] = {};

} // namespace

/// One file's loaded bytes as the scan sees them: a block of the file on disk, or a span held
/// in memory. The scan only moves the position; it never writes the bytes.
struct CContentComparer::Cursor {
    const unsigned char* block;
    std::size_t fill;
    std::size_t position;
    bool atEnd;
};

namespace {

// Advances both positions over the bytes the two blocks have in common.
template <typename Cursor> void AdvanceEqual(Cursor& left, Cursor& right) noexcept {
    const std::size_t n = std::min(left.fill - left.position, right.fill - right.position);
    const unsigned char* a = left.block + left.position;
    const unsigned char* b = right.block + right.position;
    constexpr std::size_t kChunk = 64;
    std::size_t i = 0;
    while (i + kChunk <= n && std::memcmp(a + i, b + i, kChunk) == 0)
        i += kChunk;
    while (i < n && a[i] == b[i])
        ++i;
    left.position += i;
    right.position += i;
}

} // namespace

CContentComparer::CContentComparer(const std::vector<IgnoreSequence>& ignoreList_,
                                   std::uint32_t maxIgnoreLength_, std::size_t blockSize_,
                                   StopCheck stop_)
    : ignoreList(ignoreList_), maxIgnoreLength(maxIgnoreLength_),
      blockSize(std::max<std::size_t>({blockSize_, maxIgnoreLength_, 1})), stop(stop_),
      leftBlock(new unsigned char[blockSize]), rightBlock(new unsigned char[blockSize]) {}

CContentComparer::~CContentComparer() = default;

ContentVerdict CContentComparer::Compare(const FileLocation& leftAt, const FileLocation& rightAt) {
    ContentVerdict v;
    CContentFile left(leftBlock.get(), blockSize);
    CContentFile right(rightBlock.get(), blockSize);
    const bool leftOpen = left.Open(leftAt.dirFd, leftAt.name, leftAt.knownRegular);
    const bool rightOpen = right.Open(rightAt.dirFd, rightAt.name, rightAt.knownRegular);
    if (!leftOpen || !rightOpen) {
        v.kind = ContentVerdict::Unreadable;
        v.leftError = leftOpen ? 0 : left.error;
        v.rightError = rightOpen ? 0 : right.error;
        return v;
    }
    left.cachedOnly = right.cachedOnly = cachedOnly;
    left.meter = meters[0];
    right.meter = meters[1];
    const std::uint64_t size = left.SizeAtOpen();
    if (ignoreList.empty() && size >= kLargePairBytes && right.SizeAtOpen() == size) {
        const LargePairPlan plan{
            LargePairParts(size, cachedOnly ? kMostCachedParts : kMostDiskParts), 1 << 20,
            cachedOnly};
        const LargePairOutcome o = CompareLargePair(left.Descriptor(), right.Descriptor(), size,
                                                    plan, stop, meters[0], meters[1]);
        switch (o.kind) {
        case LargePairOutcome::Equal:
            // What follows the size seen at opening (a file that grew) is compared below.
            if (!left.SkipTo(size) || !right.SkipTo(size)) {
                v.kind = ContentVerdict::Unreadable;
                v.leftError = left.error;
                v.rightError = left.error != 0 ? 0 : right.error;
                return v;
            }
            break;
        case LargePairOutcome::Changed:
            // A file shrank: compared from the start below, as any other pair.
            if (!left.SkipTo(0) || !right.SkipTo(0)) {
                v.kind = ContentVerdict::Unreadable;
                v.leftError = left.error;
                v.rightError = left.error != 0 ? 0 : right.error;
                return v;
            }
            break;
        case LargePairOutcome::Different:
            v.kind = ContentVerdict::Different;
            return v;
        case LargePairOutcome::Unreadable:
            v.kind = ContentVerdict::Unreadable;
            v.leftError = o.leftError;
            v.rightError = o.leftError != 0 ? 0 : o.rightError;
            return v;
        case LargePairOutcome::WouldBlock:
            v.kind = ContentVerdict::WouldBlock;
            return v;
        case LargePairOutcome::Stopped:
            v.kind = ContentVerdict::Stopped;
            return v;
        }
    }
    for (;;) {
        if (stop.Now()) {
            v.kind = ContentVerdict::Stopped;
            return v;
        }
        const bool leftRead = left.Read();
        const bool rightRead = leftRead && right.Read();
        if (!leftRead || !rightRead) {
            const int error = leftRead ? right.error : left.error;
            if (error == CContentFile::kWouldBlock) {
                v.kind = ContentVerdict::WouldBlock;
                return v;
            }
            v.kind = ContentVerdict::Unreadable;
            v.leftError = leftRead ? 0 : left.error;
            v.rightError = rightRead || !leftRead ? 0 : right.error;
            return v;
        }
        const int verdict = ScanBlocks(left, right);
        if (verdict != kNeedMore) {
            v.kind = verdict == kEqual ? ContentVerdict::Equal : ContentVerdict::Different;
            return v;
        }
    }
}

// One cycle over the loaded blocks; both positions are 0 on entry.
int CContentComparer::ScanBlocks(CContentFile& left, CContentFile& right) const {
    Cursor l{left.block, left.fill, 0, left.atEnd};
    Cursor r{right.block, right.fill, 0, right.atEnd};
    if (Scan(l, r) == kDifferent)
        return kDifferent;
    left.position = l.position;
    right.position = r.position;
    left.Carry();
    right.Carry();
    const bool bothDone = left.fill == 0 && right.fill == 0 && left.atEnd && right.atEnd;
    return bothDone ? kEqual : kNeedMore;
}

// The spans stand for blocks that hold all a file's bytes read so far: what the scan decides
// on them is what it would decide on the files, and where it would have to top a block up,
// the spans cannot tell.
SpanVerdict CContentComparer::CompareSpans(const ContentSpan& left,
                                           const ContentSpan& right) const {
    Cursor l{left.size > 0 ? left.bytes : kNoBytes, left.size, 0, left.whole};
    Cursor r{right.size > 0 ? right.bytes : kNoBytes, right.size, 0, right.whole};
    if (Scan(l, r) == kDifferent)
        return SpanVerdict::Different;
    const bool bothDone = l.position == l.fill && r.position == r.fill && l.atEnd && r.atEnd;
    return bothDone ? SpanVerdict::Equal : SpanVerdict::Undecided;
}

// Compares from both positions until a difference no ignored sequence explains (kDifferent)
// or until more bytes are needed, or both blocks are used up (kNeedMore).
int CContentComparer::Scan(Cursor& left, Cursor& right) const {
    if (left.position == 0 && right.position == 0 && left.fill == right.fill &&
        std::memcmp(left.block, right.block, left.fill) == 0) {
        left.position = left.fill;
        right.position = right.fill;
    }
    for (;;) {
        AdvanceEqual(left, right);
        const bool leftOut = left.position == left.fill;
        const bool rightOut = right.position == right.fill;
        if (leftOut && rightOut)
            return kNeedMore;
        if ((leftOut && !left.atEnd) || (rightOut && !right.atEnd))
            return kNeedMore;
        // A difference, or one file has ended while the other has bytes left.
        if (IsShort(left) || IsShort(right))
            return kNeedMore;
        const bool leftSkipped = SkipIgnored(left) == SkipOutcome::Skipped;
        const bool rightSkipped = SkipIgnored(right) == SkipOutcome::Skipped;
        if (!leftSkipped && !rightSkipped)
            return kDifferent;
    }
}

// Fewer bytes remain than the longest sequence while more data may still follow: nothing can
// be decided here before the block is topped up.
bool CContentComparer::IsShort(const Cursor& file) const noexcept {
    return file.fill - file.position < maxIgnoreLength && !file.atEnd;
}

// Tries the sequences from the longest to the shortest at the file's position; called only when
// the file is not short, so every sequence that fits in the file is fully loaded.
CContentComparer::SkipOutcome CContentComparer::SkipIgnored(Cursor& file) const {
    const std::size_t remaining = file.fill - file.position;
    for (auto it = ignoreList.rbegin(); it != ignoreList.rend(); ++it) {
        const auto length = static_cast<std::size_t>(it->length);
        if (remaining < length)
            continue;
        if (std::memcmp(file.block + file.position, it->bytes, length) == 0) {
            file.position += length;
            return SkipOutcome::Skipped;
        }
    }
    return SkipOutcome::NotSkipped;
}
