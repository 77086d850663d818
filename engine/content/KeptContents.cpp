/*
 * Keeps the leading bytes of many files in one buffer: Plan gives each file its room and must run
 * before Read, which fills one room and records how far it got.
 */
#include "engine/content/KeptContents.h"

#include "engine/platform/ContentFile.h"

void CKeptContents::Plan(const std::vector<std::size_t>& rooms_) {
    rooms = rooms_;
    offsets.resize(rooms.size());
    std::size_t total = 0;
    for (std::size_t k = 0; k < rooms.size(); ++k) {
        // Rooms of 5, 0 and 3 bytes start at 0, 5 and 5, for a total of 8.
        offsets[k] = total;
        total += rooms[k];
    }
    fills.assign(rooms.size(), 0);
    state.assign(rooms.size(), kUntried);
    if (total > capacity) {
        bytes.reset(); // the old rooms go first, so that both never take memory at once
        // Zeroed first so that, if the allocation throws, the next Plan allocates again instead of
        // trusting a freed buffer.
        capacity = 0;
        bytes.reset(new unsigned char[total]);
        capacity = total;
    }
}

int CKeptContents::Read(std::size_t k, const FileLocation& at, bool cachedOnly,
                        const ReadMeter& meter) {
    if (rooms[k] == 0) {
        // Nothing is opened, so the end of the file is not claimed to have been seen.
        state[k] = kLeading;
        return 0;
    }
    CContentFile file(bytes.get() + offsets[k], rooms[k]);
    file.cachedOnly = cachedOnly;
    file.meter = meter;
    if (!file.Open(at.dirFd, at.name, at.knownRegular) || !file.Read()) {
        if (file.error == CContentFile::kWouldBlock)
            return kKeptWouldBlock; // left untried: a reader that may wait reads it again
        state[k] = kUnreadable;
        return file.error;
    }
    fills[k] = file.fill;
    state[k] = file.atEnd ? kWhole : kLeading;
    return 0;
}
