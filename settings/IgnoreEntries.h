#pragma once

#include "engine/IgnoreSequence.h"

#include <string>
#include <vector>

/// One entry of the settings file's ignore list as the options page shows it.
struct IgnoreEntry {
    std::string name;        ///< the text shown for it (Name<id>)
    bool on = false;         ///< checked when the page opens (IsOn<id>)
    IgnoreSequence sequence; ///< the decoded bytes, with the entry's id
};

/// The entries named by [Ignore] IgnoreList, in its order. An entry without a name, or whose
/// String<id> does not decode (too long included), is left out. Reads the settings store.
std::vector<IgnoreEntry> ReadIgnoreEntries();
