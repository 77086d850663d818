/*
 * Turns a file name into a small integer type index, from which the type's description, icon and
 * MIME name can be read. The patterns that need more than the last extension are gathered on a
 * background thread and collected the first time they are asked for. A name that may match one of
 * them is looked up and cached by its whole name; any other name shares one cached answer with its
 * extension. Both routes end in IndexOf, which adds a MIME type to the shared table once, so an
 * index handed out stays valid while the table grows.
 */
#include "lists/FileTypeCache.h"

#include "lists/GlobMatch.h"
#include "lists/IconTheme.h"
#include "shell/PathText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyle>

#include <system_error>

namespace {

// Whole-name lookups are rare; the cap keeps a tree of odd names from growing it without end.
constexpr std::size_t MaxCachedNames = 100000;

// Folds A-Z only and leaves other bytes alone, so multi-byte UTF-8 characters survive and the
// length never changes.
char FoldLatin(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = FoldLatin(c);
    return lower;
}

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?[") != std::string_view::npos;
}

// The suffix must already be folded by LowerAscii, since only the name is folded here.
bool EndsWithCaseless(std::string_view name, const std::string& lowerSuffix) {
    if (name.size() < lowerSuffix.size())
        return false;
    const std::size_t start = name.size() - lowerSuffix.size();
    for (std::size_t i = 0; i < lowerSuffix.size(); ++i)
        if (FoldLatin(name[start + i]) != lowerSuffix[i])
            return false;
    return true;
}

// "*.png" and the like: their matches depend on the last extension only.
bool IsExtensionPattern(std::string_view pattern) {
    // "*.png" passes; "*.tar.gz" fails on its second dot, because its last extension "gz" alone
    // would not tell it from a plain "*.gz".
    return pattern.size() > 2 && pattern.substr(0, 2) == "*." &&
           pattern.find_first_of("*?[.", 2) == std::string_view::npos;
}

QIcon ThemeIcon(const QMimeType& mime, bool isFolder) {
    const QStyle* style = QApplication::style();
    QIcon fallback =
        style ? style->standardIcon(isFolder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon) : QIcon();
    if (isFolder)
        fallback = QIcon::fromTheme(QStringLiteral("folder"), fallback);
    // Preference runs from the type's own icon through its generic one to the fallback built
    // above.
    return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), fallback));
}

} // namespace

CFileTypeCache& CFileTypeCache::Instance() {
    static CFileTypeCache cache;
    return cache;
}

// Icons hold theme engines of the application; they must not outlive it in a static. Nor must
// the thread that reads the patterns.
void CFileTypeCache::ReleaseIcons() {
    CFileTypeCache& cache = Instance();
    // Waits for the pattern thread if its result has not been collected yet.
    cache.Patterns();
    for (Type& type : cache.m_types)
        type.icon = QIcon();
}

CFileTypeCache::CFileTypeCache() {
    EnsureIconTheme();
    qAddPostRoutine(&CFileTypeCache::ReleaseIcons);
    // The database may be used from any thread; without a thread the patterns are read here.
    try {
        // The task fills only a local result with its own QMimeDatabase, so it shares no members
        // with this thread; the future hands the result over.
        m_pendingPatterns = std::async(std::launch::async, &CFileTypeCache::CollectNamePatterns);
    } catch (const std::system_error&) {
        m_patterns = CollectNamePatterns();
    }
    m_folderType = IndexOf(m_db.mimeTypeForName(QStringLiteral("inode/directory")));
}

CFileTypeCache::NamePatterns CFileTypeCache::CollectNamePatterns() {
    NamePatterns patterns;
    const QMimeDatabase db;
    const QList<QMimeType> all = db.allMimeTypes();
    for (const QMimeType& mime : all) {
        for (const QString& pattern : mime.globPatterns()) {
            const std::string glob = pattern.toStdString();
            if (IsExtensionPattern(glob))
                continue;
            if (!HasWildcard(glob)) {
                // Literal names go into a hash or tree lookup, "*~" becomes the suffix "~", and a
                // glob with a wildcard elsewhere is kept whole for GlobMatchesCaseless.
                patterns.literalNames.insert(LowerAscii(glob));
                patterns.longestLiteral = std::max(patterns.longestLiteral, glob.size());
            } else if (glob[0] == '*' && !HasWildcard(std::string_view(glob).substr(1))) {
                patterns.suffixes.push_back(LowerAscii(std::string_view(glob).substr(1)));
            } else {
                patterns.otherGlobs.push_back(glob);
            }
        }
    }
    return patterns;
}

const CFileTypeCache::NamePatterns& CFileTypeCache::Patterns() {
    // get() leaves the future invalid, so the result is moved in once and later calls return at
    // once.
    if (m_pendingPatterns.valid())
        m_patterns = m_pendingPatterns.get();
    return m_patterns;
}

// A false positive costs only a whole-name lookup, but a miss would let one special name set the
// cached type for its entire extension.
bool CFileTypeCache::NameMayMatchWholeNamePattern(std::string_view name) {
    const NamePatterns& patterns = Patterns();
    if (name.size() <= patterns.longestLiteral &&
        patterns.literalNames.count(LowerAscii(name)) != 0)
        return true;
    for (const std::string& suffix : patterns.suffixes)
        if (EndsWithCaseless(name, suffix))
            return true;
    for (const std::string& glob : patterns.otherGlobs)
        if (GlobMatchesCaseless(glob, name))
            return true;
    return false;
}

int CFileTypeCache::TypeOf(std::string_view name, bool isFolder) {
    if (isFolder)
        return m_folderType;
    if (NameMayMatchWholeNamePattern(name))
        return TypeByName(name);
    const std::size_t dot = name.rfind('.');
    // The key keeps its case, so "C" and "c" are cached apart; a name without a dot uses the empty
    // key.
    const std::string extension(dot == std::string_view::npos ? std::string_view()
                                                              : name.substr(dot + 1));
    const auto found = m_byExtension.find(extension);
    if (found != m_byExtension.end())
        return found->second;
    // No whole-name pattern matches, so every name with this extension gets the same answer.
    const int type = TypeByWholeName(name);
    m_byExtension.emplace(extension, type);
    return type;
}

int CFileTypeCache::TypeByName(std::string_view name) {
    const std::string key(name);
    const auto found = m_byName.find(key);
    if (found != m_byName.end())
        return found->second;
    // Dropping the whole cache is harmless to indices already returned, as the type table is
    // untouched.
    if (m_byName.size() >= MaxCachedNames)
        m_byName.clear();
    const int type = TypeByWholeName(name);
    m_byName.emplace(key, type);
    return type;
}

int CFileTypeCache::TypeByWholeName(std::string_view name) {
    const QString decoded = PathToText(name);
    // MatchExtension judges by the name alone, so the file is never opened.
    return IndexOf(m_db.mimeTypeForFile(decoded, QMimeDatabase::MatchExtension));
}

int CFileTypeCache::IndexOf(const QMimeType& mime) {
    const auto found = m_byMime.constFind(mime.name());
    if (found != m_byMime.cend())
        return found.value();
    const bool isFolder = mime.name() == QLatin1String("inode/directory");
    m_types.push_back({mime.name(), mime.comment().toStdString(), ThemeIcon(mime, isFolder)});
    const int type = int(m_types.size()) - 1;
    m_byMime.emplace(mime.name(), type);
    return type;
}

const std::string& CFileTypeCache::TypeName(int type) const {
    return m_types.at(std::size_t(type)).typeName;
}

// After ReleaseIcons the index still works, but the icon it yields is null.
const QIcon& CFileTypeCache::Icon(int type) const {
    return m_types.at(std::size_t(type)).icon;
}

const QString& CFileTypeCache::MimeName(int type) const {
    return m_types.at(std::size_t(type)).mimeName;
}
