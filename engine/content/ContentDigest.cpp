/*
 * Computes SHA-256 digests of files, over the first block or the whole content. Both public calls
 * run one loop that opens the file, reads a block, feeds it to the digest and empties the block
 * for the next read. Successive calls share the block and the digest context, so an object can
 * serve only one call at a time.
 */
#include "engine/content/ContentDigest.h"

#include "engine/platform/ContentFile.h"

#include <algorithm>
#include <new>
#include <openssl/evp.h>

// One EVP context per reader, reused from file to file (OpenSSL's SHA-256 uses the processor's
// SHA instructions where there are any).
struct CContentDigest::Context {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(ctx); }
};

CContentDigest::CContentDigest(std::size_t blockSize_, StopCheck stop_)
    : blockSize(std::max<std::size_t>(blockSize_, 1)), stop(stop_),
      block(new unsigned char[blockSize]), context(std::make_unique<Context>()) {
    if (context->ctx == nullptr)
        throw std::bad_alloc();
}

CContentDigest::~CContentDigest() = default;

DigestResult CContentDigest::HashPrefix(const FileLocation& file) {
    return Hash(file, true);
}

DigestResult CContentDigest::HashWhole(const FileLocation& file) {
    return Hash(file, false);
}

DigestResult CContentDigest::Hash(const FileLocation& at, bool firstBlockOnly) {
    DigestResult result;
    CContentFile file(block.get(), blockSize);
    if (!file.Open(at.dirFd, at.name, at.knownRegular)) {
        result.error = file.error;
        return result;
    }
    file.cachedOnly = cachedOnly;
    file.meter = meter;
    // Starting afresh drops whatever an earlier file left in the shared context when it was
    // stopped or failed midway.
    if (EVP_DigestInit_ex(context->ctx, EVP_sha256(), nullptr) != 1)
        throw std::bad_alloc();
    for (;;) {
        if (stop.Now()) {
            result.kind = DigestResult::Stopped;
            return result;
        }
        if (!file.Read()) {
            // The kind keeps its default, Unreadable, unless the read would have blocked; the
            // error is passed on either way.
            if (file.error == CContentFile::kWouldBlock)
                result.kind = DigestResult::WouldBlock;
            result.error = file.error;
            return result;
        }
        if (EVP_DigestUpdate(context->ctx, file.block, file.fill) != 1)
            throw std::bad_alloc();
        // Marking the whole block as used leaves Carry nothing to keep, so no byte is hashed
        // twice.
        file.position = file.fill;
        file.Carry();
        if (file.atEnd || firstBlockOnly)
            break;
    }
    result.whole = file.atEnd;
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context->ctx, result.digest.data(), &length) != 1 ||
        length != result.digest.size())
        throw std::bad_alloc();
    result.kind = DigestResult::Done;
    return result;
}
