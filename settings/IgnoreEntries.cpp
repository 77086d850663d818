#include "settings/IgnoreEntries.h"

#include "settings/IgnoreDecoder.h"
#include "settings/LeadingInt.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"

#include <algorithm>

namespace {

namespace IgnoreKeys = Ini::Ignore;

// Too long a sequence is refused like an undecodable one: cutting it would ignore a different
// sequence from the one the user wrote.
bool ReadIgnoreEntry(const std::string& identifier, IgnoreEntry& entry) {
    entry.name = GetProfileString(IgnoreKeys::kSection, IgnoreKeys::NameKey(identifier));
    const std::string text =
        GetProfileString(IgnoreKeys::kSection, IgnoreKeys::StringKey(identifier));
    entry.on = GetProfileInt(IgnoreKeys::kSection, IgnoreKeys::IsOnKey(identifier), 0) != 0;
    return !entry.name.empty() &&
           DecodeIgnoreSequence(text, ParseLeadingInt(identifier), entry.sequence);
}

} // namespace

std::vector<IgnoreEntry> ReadIgnoreEntries() {
    std::vector<IgnoreEntry> entries;
    // Walked in place: cutting the list's head off at each comma would copy it every time.
    const std::string list = GetProfileString(IgnoreKeys::kSection, IgnoreKeys::kIgnoreList);
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        IgnoreEntry entry;
        if (ReadIgnoreEntry(list.substr(start, comma - start), entry))
            entries.push_back(std::move(entry));
        start = comma + 1;
    }
    return entries;
}
