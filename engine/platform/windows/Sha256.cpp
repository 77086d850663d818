#include "engine/platform/Sha256.h"

#include <new>
#include <windows.h>
// bcrypt.h needs the types of windows.h first.
#include <bcrypt.h>

// One algorithm provider per hasher, and one hash object per digest: BCrypt's reusable hashes
// are not in every version the program runs on.
struct CSha256::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
};

namespace {

bool Succeeded(NTSTATUS status) {
    return status >= 0;
}

} // namespace

CSha256::CSha256() : state(new State) {
    if (!Succeeded(
            BCryptOpenAlgorithmProvider(&state->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
        delete state;
        throw std::bad_alloc();
    }
}

CSha256::~CSha256() {
    if (state->hash != nullptr)
        BCryptDestroyHash(state->hash);
    BCryptCloseAlgorithmProvider(state->algorithm, 0);
    delete state;
}

void CSha256::Begin() {
    if (state->hash != nullptr) {
        BCryptDestroyHash(state->hash);
        state->hash = nullptr;
    }
    if (!Succeeded(BCryptCreateHash(state->algorithm, &state->hash, nullptr, 0, nullptr, 0, 0)))
        throw std::bad_alloc();
}

void CSha256::Add(const unsigned char* bytes, std::size_t size) {
    // BCryptHashData takes at most 4 GiB less one byte per call.
    while (size > 0) {
        const ULONG piece = size > 0x40000000 ? 0x40000000 : static_cast<ULONG>(size);
        if (!Succeeded(BCryptHashData(state->hash, const_cast<unsigned char*>(bytes), piece, 0)))
            throw std::bad_alloc();
        bytes += piece;
        size -= piece;
    }
}

Sha256 CSha256::Finish() {
    Sha256 digest{};
    const NTSTATUS status =
        BCryptFinishHash(state->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    BCryptDestroyHash(state->hash);
    state->hash = nullptr;
    if (!Succeeded(status))
        throw std::bad_alloc();
    return digest;
}
