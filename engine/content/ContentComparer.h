#pragma once

#include "engine/IgnoreSequence.h"
#include "engine/ReadMeter.h"
#include "engine/StopCheck.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CContentFile;

/// Where a file to compare is: a name relative to an open folder (or a path with AT_FDCWD),
/// and whether the scan has just found a regular file there (no stat needed before opening).
struct FileLocation {
    int dirFd;         ///< Folder descriptor, or AT_FDCWD.
    const char* name;  ///< Name in that folder, or a path.
    bool knownRegular; ///< The scan's stat found a regular file.
};

/// The outcome of comparing two files' contents.
struct ContentVerdict {
    enum Kind {
        Equal,      ///< The contents count as equal under the ignore list.
        Different,  ///< A difference that no ignored sequence explains.
        Unreadable, ///< One file or both could not be opened or read (see the errors).
        Stopped,    ///< A stop came first; nothing is decided.
        WouldBlock, ///< Only what memory holds was to be read, and some data was not there.
    };
    Kind kind = Different;
    int leftError =
        0; ///< When the left file could not be read: its errno or kUnreadNotRegularFile.
    int rightError = 0; ///< The same for the right file.
};

/// The leading bytes of a file, held in memory: `size` bytes from its start, `whole` when they
/// are all of it.
struct ContentSpan {
    const unsigned char* bytes = nullptr; ///< May be null when `size` is 0.
    std::size_t size = 0;
    bool whole = false;
};

/// What two spans say about the files they come from.
enum class SpanVerdict {
    Equal,     ///< The files count as equal (both spans are whole).
    Different, ///< The files differ, whatever follows the spans.
    Undecided, ///< The spans agree as far as they go: the files themselves must be compared.
};

/// Block-by-block content comparison with ignored sequences, for one thread: it owns its two
/// blocks and reuses them from pair to pair. The verdict depends only on the two files' bytes
/// and the ignore list, never on the block size.
class CContentComparer {
public:
    /// `ignoreList` sorted shortest first, `maxIgnoreLength` its longest length; both must
    /// outlive the comparer. Blocks are max(blockSize, maxIgnoreLength, 1) bytes.
    CContentComparer(const std::vector<IgnoreSequence>& ignoreList, std::uint32_t maxIgnoreLength,
                     std::size_t blockSize, StopCheck stop);
    ~CContentComparer();
    CContentComparer(const CContentComparer&) = delete;
    CContentComparer& operator=(const CContentComparer&) = delete;

    /// Compares two files. Both are opened even when the first fails, so that each one that
    /// cannot be read is known. A stop is seen between blocks. Two large files of one size
    /// with no sequence to ignore are compared in ranges side by side (LargePairCompare.h).
    ContentVerdict Compare(const FileLocation& left, const FileLocation& right);
    /// Whether reads take only what memory already holds (WouldBlock when something is not).
    void SetCachedOnly(bool only) noexcept { cachedOnly = only; }
    /// Where the bytes read of each side are counted.
    void SetMeters(const ReadMeter& left, const ReadMeter& right) noexcept {
        meters[0] = left;
        meters[1] = right;
    }
    /// Compares two files by their leading bytes held in memory, reading nothing: Equal or
    /// Different exactly where Compare would find the same, Undecided where the verdict needs
    /// bytes beyond a span that is not whole.
    SpanVerdict CompareSpans(const ContentSpan& left, const ContentSpan& right) const;

private:
    enum class SkipOutcome { Skipped, NotSkipped };
    struct Cursor;
    int ScanBlocks(CContentFile& left, CContentFile& right) const;
    int Scan(Cursor& left, Cursor& right) const;
    bool IsShort(const Cursor& file) const noexcept;
    SkipOutcome SkipIgnored(Cursor& file) const;

    const std::vector<IgnoreSequence>& ignoreList;
    std::uint32_t maxIgnoreLength;
    std::size_t blockSize;
    StopCheck stop;
    bool cachedOnly = false;
    ReadMeter meters[2];
    std::unique_ptr<unsigned char[]> leftBlock;
    std::unique_ptr<unsigned char[]> rightBlock;
};
