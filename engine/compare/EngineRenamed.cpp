// Renamed copies: the hook between pairing and CRenamedCopies. The readers search ahead of the
// pairing position; pairing asks only for entries it has decided not found by name, in its own
// order, so results keep their order and do not depend on the number of readers.
#include "engine/compare/CompareEngine.h"

#include "engine/content/ReaderPool.h"
#include "engine/content/RenamedCopies.h"

// Whether the entry, not found by name, has a renamed copy on the other side. A stop answers
// false; StepPairing then reports nothing.
bool CCompareEngine::FoundRenamed(int side, std::int32_t index) {
    if (renamed == nullptr || readers == nullptr)
        return false;
    const int s = side == kLeftSide ? 0 : 1;
    if (!renamed->MaySearch(s, index) || !readers->WaitForRenamed(s, index))
        return false;
    return renamed->Find(s, index) == CRenamedCopies::Answer::Found;
}
