/*
 * Computes SHA-256 through one OpenSSL context, which the constructor allocates and the destructor
 * frees. Begin must come before Add, and again after Finish for the next digest. A failing OpenSSL
 * step surfaces as std::bad_alloc.
 */
#include "engine/platform/Sha256.h"

#include <new>
#include <openssl/evp.h>

struct CSha256::State {
    EVP_MD_CTX* ctx = nullptr;
};

CSha256::CSha256() : state(new State) {
    state->ctx = EVP_MD_CTX_new();
    if (state->ctx == nullptr) {
        // The destructor does not run when the constructor throws, so the state is freed here.
        delete state;
        throw std::bad_alloc();
    }
}

CSha256::~CSha256() {
    EVP_MD_CTX_free(state->ctx);
    delete state;
}

void CSha256::Begin() {
    if (EVP_DigestInit_ex(state->ctx, EVP_sha256(), nullptr) != 1)
        throw std::bad_alloc();
}

void CSha256::Add(const unsigned char* bytes, std::size_t size) {
    if (EVP_DigestUpdate(state->ctx, bytes, size) != 1)
        throw std::bad_alloc();
}

Sha256 CSha256::Finish() {
    Sha256 digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(state->ctx, digest.data(), &length) != 1 || length != digest.size())
        throw std::bad_alloc();
    return digest;
}
