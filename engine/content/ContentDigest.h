#pragma once

#include "engine/ReadMeter.h"
#include "engine/StopCheck.h"
#include "engine/content/ContentComparer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

/// SHA-256 of a file's bytes (or of its first bytes). A cryptographic digest, so that two
/// different files never count as equal, not even files made to collide on purpose.
using Sha256 = std::array<unsigned char, 32>;

/// What hashing one file gave.
struct DigestResult {
    enum Kind {
        Done,       ///< `digest` holds the digest of the bytes read.
        Unreadable, ///< The file could not be opened or read; `error` says why.
        Stopped,    ///< A stop came first.
        WouldBlock, ///< Only what memory holds was to be read, and some data was not there.
    };
    Kind kind = Unreadable;
    int error = 0;      ///< errno, or kUnreadNotRegularFile.
    bool whole = false; ///< The bytes hashed are the whole file (its end was reached).
    Sha256 digest{};
};

/// Hashes files for one thread, block by block in a block of its own.
class CContentDigest {
public:
    /// Blocks of max(blockSize, 1) bytes.
    CContentDigest(std::size_t blockSize, StopCheck stop);
    ~CContentDigest();
    CContentDigest(const CContentDigest&) = delete;
    CContentDigest& operator=(const CContentDigest&) = delete;

    /// Hashes the first block of the file (`whole` when that is all of it): the cheap first
    /// look at a file of a name group.
    DigestResult HashPrefix(const FileLocation& file);
    /// Hashes the whole file.
    DigestResult HashWhole(const FileLocation& file);
    /// Whether reads take only what memory already holds (WouldBlock when something is not).
    void SetCachedOnly(bool only) noexcept { cachedOnly = only; }
    /// Where the bytes read are counted from now on.
    void SetMeter(const ReadMeter& to) noexcept { meter = to; }

private:
    DigestResult Hash(const FileLocation& file, bool firstBlockOnly);

    std::size_t blockSize;
    StopCheck stop;
    bool cachedOnly = false;
    ReadMeter meter;
    std::unique_ptr<unsigned char[]> block;
    struct Context;
    std::unique_ptr<Context> context;
};
