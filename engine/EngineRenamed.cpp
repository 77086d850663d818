// Renamed copies: the hooks between pairing and CRenamedCopies. Pairing asks only for entries
// it has decided not found by name, in its own order, so results keep their order and do not
// depend on the number of readers.
#include "CompareEngine.h"

#include "RenamedCopies.h"

void CCompareEngine::StartRenamed() {
    renamedStarted = true;
    if (!FindsRenamed())
        return;
    const std::vector<std::string>* keys[2] = {&leftKeys, &rightKeys};
    renamed = std::make_unique<CRenamedCopies>(MakePairingInputs(), keys);
}

// Whether the entry, not found by name, has a renamed copy on the other side. A stop answers
// false; StepPairing then reports nothing.
bool CCompareEngine::FoundRenamed(int side, std::int32_t index) {
    if (renamed == nullptr)
        return false;
    return renamed->Find(side == kLeftSide ? 0 : 1, index) == CRenamedCopies::Answer::Found;
}
