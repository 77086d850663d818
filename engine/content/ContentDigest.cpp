#include "engine/content/ContentDigest.h"

#include "engine/platform/ContentFile.h"

#include <algorithm>

CContentDigest::CContentDigest(std::size_t blockSize_, StopCheck stop_)
    : blockSize(std::max<std::size_t>(blockSize_, 1)), stop(stop_),
      block(new unsigned char[blockSize]) {}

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
    if (!file.Open(at.folder, at.name, at.knownRegular)) {
        result.error = file.error;
        return result;
    }
    file.cachedOnly = cachedOnly;
    file.meter = meter;
    sha.Begin();
    for (;;) {
        if (stop.Now()) {
            result.kind = DigestResult::Stopped;
            return result;
        }
        if (!file.Read()) {
            if (file.error == CContentFile::kWouldBlock)
                result.kind = DigestResult::WouldBlock;
            result.error = file.error;
            return result;
        }
        sha.Add(file.block, file.fill);
        file.position = file.fill;
        file.Carry();
        if (file.atEnd || firstBlockOnly)
            break;
    }
    result.whole = file.atEnd;
    result.digest = sha.Finish();
    result.kind = DigestResult::Done;
    return result;
}
