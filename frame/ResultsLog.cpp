#include "ResultsLog.h"

#include "engine/run/RunChecks.h"
#include "report/TerminalQuote.h"
#include "res/Strings.h"

#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens `fileName` for appending without ever waiting. A name that is not a regular file is
// not opened at all; should one take its place in between, a FIFO without a reader fails at
// once (ENXIO) and anything else that is not a regular file is closed again.
std::FILE* OpenRegularForAppend(const std::string& fileName) {
    if (!IsUsableLogName(fileName))
        return nullptr;
    const int fd = ::open(fileName.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "a");
    if (file == nullptr)
        ::close(fd);
    return file;
}

// A line break inside a name would end the result's line early and let the rest pass for a
// line of its own; such names are written quoted as the command-line program writes them. A
// quoted path begins with a single quote, so a path that begins with one is quoted as well and
// the log stays unambiguous. Every other name stays as its bytes.
bool BreaksLogLine(std::string_view path) {
    if (!path.empty() && path.front() == '\'')
        return true;
    for (std::string_view mark : {"\n", "\r", "\v", "\f", "\xc2\x85"})
        if (path.find(mark) != std::string_view::npos)
            return true;
    return false;
}

std::string LogPath(std::string_view path) {
    if (!BreaksLogLine(path))
        return std::string(path);
    std::string quoted;
    AppendTerminalQuoted(path, quoted);
    return quoted;
}

} // namespace

CResultsLog::~CResultsLog() {
    Close();
}

bool CResultsLog::Open(const std::string& fileName, const std::string& searchFolder,
                       const std::string& checkFolder, bool matchMode, std::time_t start) {
    Close();
    // Written as bytes: the lines end with LF only, as everywhere on this platform.
    m_pFile = OpenRegularForAppend(fileName);
    if (m_pFile == nullptr)
        return false;
    WriteLine(std::string());
    WriteLine(std::string(Str::LogBegin) + ' ' + FormatTime(Str::DateTimeFormat, start));
    WriteLine(std::string(Str::LogComparing) + ' ' + LogPath(checkFolder) + ' ' + Str::LogWith +
              ' ' + LogPath(searchFolder) + ' ' +
              (matchMode ? Str::LogForMatch : Str::LogForDifference));
    WriteLine(Str::LogResults);
    return true;
}

void CResultsLog::WriteRecord(const std::string& timeText, const std::string& fullPath) {
    WriteLine(timeText + '\t' + LogPath(fullPath));
}

void CResultsLog::WriteUnread(const std::string& reason, const std::string& fullPath) {
    WriteLine(std::string(Str::LogUnread) + " (" + reason + "): " + LogPath(fullPath));
}

void CResultsLog::WriteFailure(const std::string& text) {
    WriteLine(text);
}

void CResultsLog::Finish() {
    if (m_pFile == nullptr)
        return;
    WriteLine(Str::LogEnd);
    Close();
}

bool CResultsLog::IsOpen() const {
    return m_pFile != nullptr;
}

bool CResultsLog::HasFailed() const {
    return m_pFile != nullptr && std::ferror(m_pFile) != 0;
}

void CResultsLog::Close() {
    if (m_pFile != nullptr)
        std::fclose(m_pFile);
    m_pFile = nullptr;
}

std::string CResultsLog::FormatTime(const char* format, std::time_t when) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr)
        return std::string();
    char buffer[64];
    // The formats come from the string table, not from outside.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &local);
#pragma GCC diagnostic pop
    return std::string(buffer, length);
}

void CResultsLog::WriteLine(const std::string& line) {
    if (m_pFile == nullptr || std::ferror(m_pFile) != 0)
        return;
    if (std::fwrite(line.data(), 1, line.size(), m_pFile) == line.size())
        std::fputc('\n', m_pFile);
}
