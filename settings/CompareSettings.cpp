/*
 * Turns the text stored under the [Compare] keys into typed run options, checks it strictly and
 * hands the result to the engine. Reading starts from the defaults and a value that fails its
 * check leaves its default in place, so the result is usable even when false is returned.
 * FilesOnly also has a read and write pair of its own that goes straight to the store.
 */
#include "settings/CompareSettings.h"

#include "engine/ExcludeRules.h"
#include "engine/compare/CompareEngine.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"

#include <charconv>

namespace {

namespace Keys = Ini::Compare;

// A whole number in plain decimal digits, at most `highest`; spaces were trimmed by the store.
bool ParseWhole(const std::string& text, std::uint32_t highest, std::uint32_t& value) {
    std::uint32_t parsed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, code] = std::from_chars(text.data(), end, parsed);
    // The unsigned from_chars takes no sign, and requiring it to stop at the end refuses "12s";
    // value is written only on success, so callers keep their default.
    if (text.empty() || code != std::errc() || stop != end || parsed > highest)
        return false;
    value = parsed;
    return true;
}

} // namespace

bool ReadCompareSettings(CompareSettings& out, std::string& badKey, std::string& badValue) {
    out = CompareSettings{};
    bool good = true;
    const auto fail = [&](const char* key, const std::string& value) {
        // Only the first bad key is reported, but reading goes on so that the later keys still
        // take effect.
        if (good) {
            badKey = key;
            badValue = value;
        }
        good = false;
    };
    const std::string exclude = GetProfileString(Keys::kSection, Keys::kExclude, "");
    std::string error;
    if (!ParseExcludeList(exclude, out.exclusions, error)) {
        // Drops whatever the failed parse may have left, so a bad list excludes nothing rather
        // than part of it.
        out.exclusions.clear();
        fail(Keys::kExclude, exclude);
    }
    const std::string window = GetProfileString(Keys::kSection, Keys::kTimeWindow, "");
    if (!window.empty() && !ParseWhole(window, 0x7FFFFFFFu, out.timeWindow))
        fail(Keys::kTimeWindow, window);
    const std::string hour = GetProfileString(Keys::kSection, Keys::kIgnoreHour, "");
    std::uint32_t ignoreHour = 0;
    if (!hour.empty() && !ParseWhole(hour, 1, ignoreHour))
        fail(Keys::kIgnoreHour, hour);
    out.ignoreHour = ignoreHour != 0;
    const std::string renamed = GetProfileString(Keys::kSection, Keys::kFindRenamed, "");
    std::uint32_t findRenamed = 0;
    if (!renamed.empty() && !ParseWhole(renamed, 1, findRenamed))
        fail(Keys::kFindRenamed, renamed);
    out.findRenamed = findRenamed != 0;
    const std::string filesOnly = GetProfileString(Keys::kSection, Keys::kFilesOnly, "");
    std::uint32_t onlyFiles = 0;
    if (!filesOnly.empty() && !ParseWhole(filesOnly, 1, onlyFiles))
        fail(Keys::kFilesOnly, filesOnly);
    out.filesOnly = onlyFiles != 0;
    return good;
}

void ApplyCompareSettings(CCompareEngine& engine) {
    CompareSettings settings;
    std::string key;
    std::string value;
    // The result can be ignored because a bad key already holds its default here.
    ReadCompareSettings(settings, key, value);
    engine.SetExclusions(settings.exclusions);
    engine.SetTimeTolerance(settings.timeWindow, settings.ignoreHour);
    engine.SetFindRenamed(settings.findRenamed);
    engine.SetFilesOnly(settings.filesOnly);
}

bool ReadFilesOnly() {
    std::uint32_t on = 0;
    // A missing key gives empty text, which ParseWhole refuses, so it reads as off.
    return ParseWhole(GetProfileString(Keys::kSection, Keys::kFilesOnly, ""), 1, on) && on != 0;
}

void WriteFilesOnly(bool on) {
    WriteProfileInt(Keys::kSection, Keys::kFilesOnly, on ? 1 : 0);
}
