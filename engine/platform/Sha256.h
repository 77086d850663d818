#pragma once

#include <array>
#include <cstddef>

/// SHA-256 of a file's bytes (or of its first bytes). A cryptographic digest, so that two
/// different files never count as equal, not even files made to collide on purpose.
using Sha256 = std::array<unsigned char, 32>;

/// A SHA-256 hasher for one thread, reused from file to file: OpenSSL's libcrypto on Linux
/// (the processor's SHA instructions where there are any), the system's BCrypt on Windows.
/// Throws std::bad_alloc when the system cannot set it up.
class CSha256 {
public:
    /// Sets up the hasher.
    CSha256();
    /// Releases the hasher.
    ~CSha256();
    CSha256(const CSha256&) = delete;
    CSha256& operator=(const CSha256&) = delete;

    /// Starts a new digest, forgetting any unfinished one.
    void Begin();
    /// Adds `size` bytes.
    void Add(const unsigned char* bytes, std::size_t size);
    /// The digest of the bytes added since Begin.
    Sha256 Finish();

private:
    struct State;
    State* state;
};
