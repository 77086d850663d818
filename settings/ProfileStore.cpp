#include "settings/ProfileStore.h"

#include "settings/LeadingInt.h"
#include "settings/ProfileDocument.h"
#include "settings/platform/PathParts.h"
#include "settings/platform/ProfileFile.h"

#include <optional>
#include <utility>

namespace {

/// A parse of the settings file and the stamp of the file it came from.
struct CachedDocument {
    ProfileDocument doc;
    FileStamp stamp;
};

/// The file a group of writes is changing, loaded once at the group's first write.
struct PendingWrite {
    std::string target;   ///< the file replaced (symlinks followed)
    ProfileFileState old; ///< what it was when loaded
    ProfileDocument doc;  ///< its content with the group's writes applied
    bool changed = false; ///< some write changed a value
    bool failed = false;  ///< the file could not be loaded or written
};

std::string g_profilePath;
std::optional<CachedDocument> g_cache; // parse of g_profilePath, valid while its stamp matches
int g_batchDepth = 0;
std::optional<PendingWrite> g_pending; // the open group's file, once a write touched it
std::function<void(const std::string&)> g_failureHandler;
bool g_failureReported = false;
int g_snapshotDepth = 0;
bool g_snapshotChecked = false; // the file was checked since the outermost snapshot began

void ReportFailure() {
    if (g_failureReported || !g_failureHandler)
        return;
    g_failureReported = true;
    g_failureHandler(g_profilePath);
}

/// The current parse of the profile file, from the cache when the file has not changed.
const ProfileDocument* CurrentDocument() {
    if (g_profilePath.empty())
        return nullptr;
    if (g_snapshotDepth > 0 && g_snapshotChecked)
        return g_cache ? &g_cache->doc : nullptr;
    g_snapshotChecked = g_snapshotDepth > 0;
    FileStamp current;
    if (!ProfileFileStamp(g_profilePath, current)) {
        g_cache.reset();
        return nullptr;
    }
    if (g_cache && g_cache->stamp == current)
        return &g_cache->doc;
    g_cache.reset();
    std::string bytes;
    FileStamp stamp;
    if (ReadProfileFile(g_profilePath, bytes, stamp) != ProfileRead::Loaded)
        return nullptr;
    g_cache = CachedDocument{ProfileDocument::Parse(bytes), stamp};
    return &g_cache->doc;
}

std::optional<std::string> LookUp(std::string_view section, std::string_view key) {
    section = TrimProfileBlanks(section);
    key = TrimProfileBlanks(key);
    const ProfileDocument* doc =
        g_pending && !g_pending->failed ? &g_pending->doc : CurrentDocument();
    if (doc == nullptr)
        return std::nullopt;
    const auto value = doc->Find(section, key);
    return value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
}

/// Loads the file for a group of writes. A file that cannot be written or read fails the
/// group: a part of a file must never be written back as the whole.
PendingWrite LoadForWriting() {
    PendingWrite pending;
    pending.target = ResolveProfileTarget(g_profilePath);
    pending.old = ProfileFileStateOf(pending.target);
    const bool exists = pending.old.kind != ProfileFileState::Kind::Missing;
    if ((exists && !pending.old.writable) ||
        !ProfileFolderIsWritable(SettingsFolderOf(pending.target))) {
        pending.failed = true;
        return pending;
    }
    std::string bytes;
    FileStamp stamp;
    switch (ReadProfileFile(pending.target, bytes, stamp)) {
    case ProfileRead::Loaded:
        pending.doc = ProfileDocument::Parse(bytes);
        break;
    case ProfileRead::Missing:
        pending.old.kind = ProfileFileState::Kind::Missing;
        break;
    case ProfileRead::Unusable:
        pending.failed = true;
        break;
    }
    return pending;
}

/// Writes the group's changes; true when there were none or they reached the file.
bool CommitPending() {
    if (!g_pending)
        return true;
    PendingWrite pending = std::move(*g_pending);
    g_pending.reset();
    if (pending.failed) {
        g_cache.reset();
        g_snapshotChecked = false;
        return false;
    }
    if (!pending.changed)
        return true;
    FileStamp stamp;
    if (!ReplaceProfileFile(pending.target, pending.doc.Serialize(), pending.old, stamp)) {
        g_cache.reset();
        g_snapshotChecked = false;
        ReportFailure();
        return false;
    }
    g_cache = CachedDocument{std::move(pending.doc), stamp};
    return true;
}

bool ValidName(std::string_view name, char forbidden) {
    return !TrimProfileBlanks(name).empty() &&
           name.find_first_of("\r\n") == std::string_view::npos &&
           name.find(forbidden) == std::string_view::npos;
}

/// A key that would read back as a comment or a section line is refused.
bool ValidKey(std::string_view key) {
    const std::string_view t = TrimProfileBlanks(key);
    return ValidName(key, '=') && t.front() != ';' && t.front() != '[';
}

} // namespace

std::string ProfilePathForExecutable(const std::string& exePath) {
    const std::size_t slash = LastSettingsSeparator(exePath);
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = exePath.rfind('.');
    // A dot that starts the name marks a hidden file, not an extension.
    if (dot == std::string::npos || dot <= nameStart)
        return exePath + ".INI";
    return exePath.substr(0, dot) + ".INI";
}

void SetProfileFileName(const std::string& path) {
    g_profilePath = path;
    g_snapshotChecked = false;
    g_cache.reset();
    g_pending.reset();
    g_failureReported = false;
}

const std::string& GetProfileFileName() {
    return g_profilePath;
}

int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) {
    const auto value = LookUp(section, key);
    if (!value || value->empty())
        return defaultValue;
    return ParseLeadingInt(*value);
}

std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue) {
    const auto value = LookUp(section, key);
    return value ? *value : std::string(defaultValue);
}

bool WriteProfileInt(std::string_view section, std::string_view key, int value) {
    return WriteProfileString(section, key, std::to_string(value));
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
    if (g_profilePath.empty() || !ValidName(section, ']') || !ValidKey(key) ||
        value.find_first_of("\r\n") != std::string_view::npos)
        return false;
    ProfileWriteBatch single; // a write on its own is a group of one
    if (!g_pending) {
        g_pending = LoadForWriting();
        if (g_pending->failed)
            ReportFailure();
    }
    if (g_pending->failed)
        return false;
    if (g_pending->doc.Set(TrimProfileBlanks(section), TrimProfileBlanks(key),
                           TrimProfileBlanks(value)))
        g_pending->changed = true;
    return single.Commit();
}

bool ProfileFileIsWritable() {
    if (g_profilePath.empty())
        return false;
    // The file is replaced, not written in place: its folder must be writable in any case.
    const std::string target = ResolveProfileTarget(g_profilePath);
    if (!ProfileFolderIsWritable(SettingsFolderOf(target)))
        return false;
    const ProfileFileState state = ProfileFileStateOf(target);
    if (state.kind == ProfileFileState::Kind::File)
        return state.writable;
    return state.kind == ProfileFileState::Kind::Missing;
}

void RemoveLeftoverProfileCopies() {
    if (!g_profilePath.empty())
        RemoveLeftoverProfileCopies(ResolveProfileTarget(g_profilePath));
}

void SetProfileWriteFailureHandler(std::function<void(const std::string& path)> handler) {
    g_failureHandler = std::move(handler);
}

ProfileWriteBatch::ProfileWriteBatch() {
    ++g_batchDepth;
}

ProfileWriteBatch::~ProfileWriteBatch() {
    Commit();
}

bool ProfileWriteBatch::Commit() {
    if (!m_open)
        return true;
    m_open = false;
    if (--g_batchDepth > 0)
        return !(g_pending && g_pending->failed);
    return CommitPending();
}

ProfileReadSnapshot::ProfileReadSnapshot() {
    ++g_snapshotDepth;
}

ProfileReadSnapshot::~ProfileReadSnapshot() {
    if (--g_snapshotDepth == 0)
        g_snapshotChecked = false;
}
