#include "ResultsLog.h"

#include "res/Strings.h"

bool CResultsLog::Open(const std::string& fileName, const std::string& searchFolder,
                       const std::string& checkFolder, bool matchMode, std::time_t start)
{
    if (m_log.is_open())
        m_log.close();
    // Binary mode: the lines end with LF only, as everywhere on this platform.
    m_log.open(fileName, std::ios::out | std::ios::app | std::ios::binary);
    m_log.clear();
    if (!m_log.is_open())
        return false;
    WriteLine(std::string());
    WriteLine(std::string(Str::LogBegin) + ' ' + FormatTime(Str::DateTimeFormat, start));
    WriteLine(std::string(Str::LogComparing) + ' ' + checkFolder + ' ' + Str::LogWith + ' ' +
              searchFolder + ' ' + (matchMode ? Str::LogForMatch : Str::LogForDifference));
    WriteLine(Str::LogResults);
    return true;
}

void CResultsLog::WriteRecord(const std::string& timeText, const std::string& fullPath)
{
    WriteLine(timeText + '\t' + fullPath);
}

void CResultsLog::WriteUnread(const std::string& reason, const std::string& fullPath)
{
    WriteLine(std::string(Str::LogUnread) + " (" + reason + "): " + fullPath);
}

void CResultsLog::WriteFailure(const std::string& text)
{
    WriteLine(text);
}

void CResultsLog::Finish()
{
    if (!m_log.is_open())
        return;
    WriteLine(Str::LogEnd);
    m_log.close();
    m_log.clear();
}

bool CResultsLog::IsOpen() const
{
    return m_log.is_open();
}

bool CResultsLog::HasFailed() const
{
    return m_log.is_open() && !m_log.good();
}

std::string CResultsLog::FormatTime(const char* format, std::time_t when)
{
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

void CResultsLog::WriteLine(const std::string& line)
{
    if (!m_log.is_open() || !m_log.good())
        return;
    m_log << line << '\n';
}
