/*
 * Appends the results of one comparison run to a text file as ANSI lines. Open takes the handle
 * and writes the head, the Write methods add lines, and Finish adds the last line and closes.
 * Lines pass through WriteLine into m_buffer, and Flush hands the buffer to the system. A failed
 * flush sets m_bFailed, which silences the log until the next Open. Paths and resource texts
 * arrive as UTF-8 and are converted before they are joined into a line.
 */
#include "ResultsLog.h"

#include "report/TerminalQuote.h"
#include "res/Strings.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"

#include <algorithm>
#include <string_view>

namespace {

// Lines reach the file in blocks of this size, and when it is closed.
constexpr std::size_t kBufferBytes = 64 * 1024;

// A line break inside a name would end the result's line early; such names, and names with a
// single quote, are written quoted.
bool BreaksLogLine(std::string_view path) {
    // The last mark is U+0085 (next line) in its two UTF-8 bytes, so the search has to run before
    // the path is converted to ANSI.
    for (std::string_view mark : {"\n", "\r", "\v", "\f", "'", "\xc2\x85"})
        if (path.find(mark) != std::string_view::npos)
            return true;
    return false;
}

std::string LogPath(const std::string& path) {
    if (!BreaksLogLine(path))
        return AnsiText(path);
    std::string quoted;
    AppendTerminalQuoted(path, quoted);
    return AnsiText(quoted);
}

std::string AnsiResource(UINT id) {
    return AnsiText(LoadResourceUtf8(id));
}

} // namespace

std::string AnsiText(const std::string& text) {
    // Every ANSI code page holds ASCII as it is: most paths need no conversion.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return text;
    // Wide text is the step between UTF-8 and ANSI, as Windows converts only to and from UTF-16.
    const std::wstring wide = WideText(text);
    if (wide.empty())
        return std::string();
    const int size = static_cast<int>(wide.size());
    // This first call only measures. The source length is passed explicitly, so the result counts
    // no terminator and fits the string exactly.
    const int length =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string();
    std::string ansi(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), size, ansi.data(), length, nullptr, nullptr);
    return ansi;
}

CResultsLog::~CResultsLog() {
    Close();
}

bool CResultsLog::Open(const std::string& fileName, const std::string& searchFolder,
                       const std::string& checkFolder, bool matchMode, std::time_t start) {
    Close();
    // Reset after Close, whose last flush of an earlier log may set the flag again.
    m_bFailed = false;
    const std::wstring path = WidePath(fileName);
    // Append access alone makes each write land at the end of the file, and OPEN_ALWAYS keeps
    // existing content or creates the file. Other programs may read the log meanwhile but not
    // write to it.
    const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // A device or a pipe under the log's name would not be a log.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return false;
    }
    // The handle must be stored before the first WriteLine, which drops lines while the log is not
    // open.
    m_hFile = file;
    WriteLine(std::string());
    WriteLine(AnsiResource(IDS_LOG_BEGIN) + ' ' +
              FormatTime(LoadResourceUtf8(IDS_DATETIME_FORMAT).c_str(), start));
    WriteLine(AnsiResource(IDS_LOG_COMPARING) + ' ' + LogPath(checkFolder) + ' ' +
              AnsiResource(IDS_LOG_WITH) + ' ' + LogPath(searchFolder) + ' ' +
              AnsiResource(matchMode ? IDS_LOG_FOR_MATCH : IDS_LOG_FOR_DIFFERENCE));
    WriteLine(AnsiResource(IDS_LOG_RESULTS));
    return true;
}

void CResultsLog::WriteRecord(const std::string& timeText, const std::string& fullPath) {
    // The time goes in unconverted, so it has to be ANSI already, as FormatTime returns it.
    WriteLine(timeText + '\t' + LogPath(fullPath));
}

void CResultsLog::WriteUnread(const std::string& reason, const std::string& fullPath) {
    WriteLine(AnsiText(std::string(Str::LogUnread) + " (" + reason + "): ") + LogPath(fullPath));
}

void CResultsLog::WriteFailure(const std::string& text) {
    WriteLine(AnsiText(text));
}

void CResultsLog::Finish() {
    if (!IsOpen())
        return;
    WriteLine(AnsiResource(IDS_LOG_END));
    Close();
}

std::string CResultsLog::FormatTime(const char* format, std::time_t when) {
    // localtime is per thread in the Windows C runtime; only the user interface thread calls.
    const std::tm* local = std::localtime(&when);
    // A time that localtime cannot represent gives an empty string, and so does a result too long
    // for the buffer, because strftime then returns 0.
    if (local == nullptr)
        return std::string();
    char buffer[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, local);
#pragma GCC diagnostic pop
    return std::string(buffer, length);
}

void CResultsLog::WriteLine(const std::string& ansiLine) {
    if (!IsOpen() || m_bFailed)
        return;
    m_buffer += ansiLine;
    m_buffer += "\r\n";
    // The check follows the append, so a flush ends on a whole line: 65,530 buffered bytes plus a
    // 10-byte line and its break make 65,542, and all of them are written.
    if (m_buffer.size() >= kBufferBytes)
        Flush();
}

void CResultsLog::Flush() {
    if (m_buffer.empty() || m_bFailed || !IsOpen())
        return;
    DWORD written = 0;
    // A short write counts as a failure too. The buffer is emptied either way, so failed lines are
    // not tried again.
    if (!WriteFile(m_hFile, m_buffer.data(), static_cast<DWORD>(m_buffer.size()), &written,
                   nullptr) ||
        written != m_buffer.size())
        m_bFailed = true;
    m_buffer.clear();
}

void CResultsLog::Close() {
    if (!IsOpen())
        return;
    // Flush needs the handle, so it comes before CloseHandle. The invalid value set afterwards
    // turns a second Close into a no-op.
    Flush();
    CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_buffer.clear();
}
