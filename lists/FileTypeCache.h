#pragma once

#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QString>

#include <future>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/// Type names and icons of list items, taken from the platform's MIME database by the file
/// name alone (file contents are never read). Lookups are cached: names whose type depends
/// only on their last extension share one entry per extension, so a million results cost a
/// million hash lookups. The whole-name patterns are gathered from the database on a thread
/// of their own when the cache is made (reading every type's patterns takes long), so that
/// making it early holds nothing up; the first lookup waits for them. One instance for the
/// whole program; user interface thread only.
class CFileTypeCache {
public:
    /// The program's cache (sets up the icon theme on first use).
    static CFileTypeCache& Instance();

    /// The type of a list entry: folders are "inode/directory", files are typed by name.
    int TypeOf(std::string_view name, bool isFolder);
    /// The type's display name in the default locale ("Изображение PNG", "Папка").
    const std::string& TypeName(int type) const;
    /// The type's icon from the icon theme, else the style's file or folder icon.
    const QIcon& Icon(int type) const;
    /// The MIME type's name ("image/png").
    const QString& MimeName(int type) const;

    CFileTypeCache(const CFileTypeCache&) = delete;
    CFileTypeCache& operator=(const CFileTypeCache&) = delete;

private:
    struct Type {
        QString mimeName;
        std::string typeName;
        QIcon icon;
    };
    /// The database's patterns that look at more than a name's last extension.
    struct NamePatterns {
        std::unordered_set<std::string> literalNames; // lower case
        std::vector<std::string> suffixes;            // lower case, from "*tail" patterns
        std::vector<std::string> otherGlobs;
        std::size_t longestLiteral = 0;
    };

    CFileTypeCache();
    static void ReleaseIcons();
    static NamePatterns CollectNamePatterns();
    const NamePatterns& Patterns();
    bool NameMayMatchWholeNamePattern(std::string_view name);
    int TypeByName(std::string_view name);
    int TypeByWholeName(std::string_view name);
    int IndexOf(const QMimeType& mime);

    QMimeDatabase m_db;
    std::vector<Type> m_types;
    std::unordered_map<std::string, int> m_byExtension; // exact bytes after the last dot
    std::unordered_map<std::string, int> m_byName;      // names a whole-name pattern may match
    QHash<QString, int> m_byMime;
    std::future<NamePatterns> m_pendingPatterns; // valid until the first lookup took them
    NamePatterns m_patterns;
    int m_folderType = -1;
};
