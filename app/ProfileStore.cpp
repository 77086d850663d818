#include "ProfileStore.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Files larger than this are not read (and so never rewritten): a settings file is a few KB.
constexpr off_t kMaxFileSize = 64 * 1024 * 1024;

/// One line of the file, kept byte for byte so that a rewrite changes only what it must.
struct Line {
    std::string text;   ///< the line without its end
    std::string ending; ///< "\r\n", "\n", or "" for a last line without one
};

/// Identity of the file's content as far as stat can tell.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

/// The parsed file: its lines and where they came from.
struct Document {
    std::vector<Line> lines;
    FileStamp stamp;
    bool exists = false;
};

std::string g_profilePath;
std::optional<Document> g_cache; // parse of g_profilePath, valid while its stamp matches

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

/// The section name when `text` is a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view text) {
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

/// The key name when `text` is a "key=value" line (comments and section lines are not).
std::optional<std::string_view> KeyName(std::string_view text) {
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return std::nullopt;
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return Trim(text.substr(0, eq));
}

std::vector<Line> SplitLines(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t nl = bytes.find('\n', start);
        Line line;
        if (nl == std::string::npos) {
            line.text = bytes.substr(start);
            start = bytes.size();
        } else {
            const bool crlf = nl > start && bytes[nl - 1] == '\r';
            line.text = bytes.substr(start, nl - start - (crlf ? 1 : 0));
            line.ending = crlf ? "\r\n" : "\n";
            start = nl + 1;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

FileStamp StampOf(const struct stat& st) {
    return FileStamp{st.st_dev, st.st_ino, st.st_size,
                     static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

bool ReadAll(int fd, off_t size, std::string& bytes) {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return true;
}

/// Loads the file. A missing file is an empty document; nullopt means the file is there but
/// cannot be used (unreadable, not a regular file, too large), so it must not be rewritten.
std::optional<Document> LoadDocument(const std::string& path) {
    Document doc;
    // O_NONBLOCK: a FIFO in the file's place must not hang the program.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::optional<Document>(doc) : std::nullopt;
    struct stat st {};
    std::string bytes;
    const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileSize &&
                    ReadAll(fd, st.st_size, bytes);
    close(fd);
    if (!ok)
        return std::nullopt;
    doc.lines = SplitLines(bytes);
    doc.stamp = StampOf(st);
    doc.exists = true;
    return doc;
}

/// The current parse of the profile file, from the cache when the file has not changed.
const Document* CurrentDocument() {
    if (g_profilePath.empty())
        return nullptr;
    struct stat st {};
    if (stat(g_profilePath.c_str(), &st) != 0) {
        g_cache.reset();
        return nullptr;
    }
    if (g_cache && g_cache->exists && g_cache->stamp == StampOf(st))
        return &*g_cache;
    g_cache = LoadDocument(g_profilePath);
    return g_cache && g_cache->exists ? &*g_cache : nullptr;
}

/// Index of the first "[section]" line of that name, or npos.
std::size_t FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i].text);
        if (name && EqualNoCase(*name, section))
            return i;
    }
    return std::string::npos;
}

/// Index one past the last line of the section that starts at `header`.
std::size_t SectionEnd(const std::vector<Line>& lines, std::size_t header) {
    std::size_t i = header + 1;
    while (i < lines.size() && !SectionName(lines[i].text))
        ++i;
    return i;
}

/// Index of the first line of the section holding `key`, or npos.
std::size_t FindKey(const std::vector<Line>& lines, std::size_t header, std::string_view key) {
    const std::size_t end = SectionEnd(lines, header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const auto name = KeyName(lines[i].text);
        if (name && EqualNoCase(*name, key))
            return i;
    }
    return std::string::npos;
}

std::optional<std::string> LookUp(std::string_view section, std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    const Document* doc = CurrentDocument();
    if (doc == nullptr)
        return std::nullopt;
    const std::size_t header = FindSection(doc->lines, section);
    if (header == std::string::npos)
        return std::nullopt;
    const std::size_t at = FindKey(doc->lines, header, key);
    if (at == std::string::npos)
        return std::nullopt;
    const std::string& text = doc->lines[at].text;
    return std::string(Trim(std::string_view(text).substr(text.find('=') + 1)));
}

/// Parses a leading decimal integer: optional sign, digits up to the first other character.
/// Values beyond the int range saturate.
int ParseLeadingInt(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::string DominantEnding(const std::vector<Line>& lines) {
    for (const Line& line : lines)
        if (!line.ending.empty())
            return line.ending;
    return "\n";
}

/// Changes `lines` so that section/key holds value; false when it held that value already.
bool ApplyWrite(std::vector<Line>& lines, std::string_view section, std::string_view key,
                std::string_view value) {
    const std::string nl = DominantEnding(lines);
    const std::string entry = std::string(key) + "=" + std::string(value);
    // Only a line that gets a successor needs a line end; the rest stay as they were.
    auto endLastLine = [&] {
        if (!lines.empty() && lines.back().ending.empty())
            lines.back().ending = nl;
    };
    const std::size_t header = FindSection(lines, section);
    if (header == std::string::npos) {
        endLastLine();
        lines.push_back({"[" + std::string(section) + "]", nl});
        lines.push_back({entry, nl});
        return true;
    }
    const std::size_t at = FindKey(lines, header, key);
    if (at != std::string::npos) {
        std::string& text = lines[at].text;
        std::size_t valueStart = text.find('=') + 1;
        while (valueStart < text.size() && IsBlank(text[valueStart]))
            ++valueStart;
        if (Trim(std::string_view(text).substr(valueStart)) == value)
            return false;
        text = text.substr(0, valueStart) + std::string(value);
        return true;
    }
    // New keys go after the section's last non-blank line, before any blank separator.
    std::size_t insertAt = SectionEnd(lines, header);
    while (insertAt > header + 1 && Trim(lines[insertAt - 1].text).empty())
        --insertAt;
    if (insertAt == lines.size())
        endLastLine();
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), Line{entry, nl});
    return true;
}

/// The file a write must replace: the profile path with any chain of symlinks followed.
std::string ResolveTarget(std::string path) {
    for (int depth = 0; depth < 40; ++depth) {
        char buf[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
        if (n < 0)
            return path;
        std::string link(buf, static_cast<std::size_t>(n));
        if (link.front() != '/') {
            const std::size_t slash = path.rfind('/');
            link = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
        }
        path = std::move(link);
    }
    return path;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// Read-only in the Windows sense: no write permission, or no write bit at all (which also
/// stops a process running as root).
bool IsWritable(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
}

bool WriteAll(int fd, const std::vector<Line>& lines) {
    std::string bytes;
    for (const Line& line : lines)
        bytes += line.text + line.ending;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

/// Writes the lines to a new file beside `target` and renames it over the target, so that the
/// target is always either the old or the new content, whatever happens meanwhile.
bool ReplaceFile(const std::string& target, const std::vector<Line>& lines, bool exists,
                 const struct stat& old) {
    const std::string folder = FolderOf(target);
    const std::size_t slash = target.rfind('/');
    const std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1);
    std::string temp = folder + "/." + name.substr(0, 100) + ".tmp-XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC); // O_CREAT | O_EXCL, unique name
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode()) == 0;
    if (ok && exists && (old.st_uid != geteuid() || old.st_gid != getegid()))
        (void)!fchown(fd, old.st_uid, old.st_gid); // only root can; others keep their own ids
    ok = ok && WriteAll(fd, lines) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool ValidName(std::string_view name, char forbidden) {
    return !Trim(name).empty() && name.find_first_of("\r\n") == std::string_view::npos &&
           name.find(forbidden) == std::string_view::npos;
}

/// A key that would read back as a comment or a section line is refused.
bool ValidKey(std::string_view key) {
    const std::string_view t = Trim(key);
    return ValidName(key, '=') && t.front() != ';' && t.front() != '[';
}

} // namespace

std::string ProfilePathForExecutable(const std::string& exePath) {
    const std::size_t slash = exePath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = exePath.rfind('.');
    // A dot that starts the name marks a hidden file, not an extension.
    if (dot == std::string::npos || dot <= nameStart)
        return exePath + ".INI";
    return exePath.substr(0, dot) + ".INI";
}

void SetProfileFileName(const std::string& path) {
    g_profilePath = path;
    g_cache.reset();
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
    const std::string target = ResolveTarget(g_profilePath);
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;
    struct stat folder {};
    if ((exists && !IsWritable(target, st)) || stat(FolderOf(target).c_str(), &folder) != 0 ||
        !IsWritable(FolderOf(target), folder))
        return false;
    std::optional<Document> doc = LoadDocument(target);
    if (!doc)
        return false;
    if (!ApplyWrite(doc->lines, Trim(section), Trim(key), Trim(value)) && doc->exists)
        return true;
    if (!ReplaceFile(target, doc->lines, exists, st))
        return false;
    g_cache.reset(); // the next read parses the new file; the stamp alone could miss a change
    return true;
}
