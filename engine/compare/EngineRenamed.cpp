// Renamed copies: the hooks between pairing and CRenamedCopies. Pairing asks only for entries
// it has decided not found by name, in its own order, so results keep their order and do not
// depend on the number of readers.
#include "engine/compare/CompareEngine.h"

#include "engine/content/RenamedCopies.h"
#include "engine/platform/ReaderCount.h"

#include <algorithm>

void CCompareEngine::StartRenamed() {
    renamedStarted = true;
    if (!FindsRenamed())
        return;
    // As many hashing threads as readers; they may run beside the reader pool, so both
    // together stay within what the descriptor limit leaves to readers (and half again).
    // Its reads may go to the disk: one thread where the heads would seek between them.
    const bool rotational = IsOnRotationalDisk(checkRoot) || IsOnRotationalDisk(searchRoot);
    const unsigned wanted =
        threads != 0 ? threads : (rotational ? 1u : DefaultReaderCount(checkRoot, searchRoot));
    const unsigned count = std::max(1u, ReadersWithinDescriptorLimit(2 * wanted) / 2);
    renamed = std::make_unique<CRenamedCopies>(MakePairingInputs(), count);
}

// Whether the entry, not found by name, has a renamed copy on the other side. A stop answers
// false; StepPairing then reports nothing.
bool CCompareEngine::FoundRenamed(int side, std::int32_t index) {
    if (renamed == nullptr)
        return false;
    return renamed->Find(side == kLeftSide ? 0 : 1, index) == CRenamedCopies::Answer::Found;
}
