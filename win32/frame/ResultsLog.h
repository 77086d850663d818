#pragma once

#include <windows.h>

#include <ctime>
#include <string>

/// The results log of the window program: one block of text appended per comparison run, in
/// the system's ANSI code page with CR LF line ends. Open writes the block's head, WriteRecord
/// one line per result shown, Finish the closing line. A path the code page cannot hold is
/// written as the code page's best fit, never dropped; a path holding a line break or a single
/// quote is quoted as the command-line program quotes it, so that each result stays one line.
/// Once a write has failed, every later line of the run is dropped, the closing line included;
/// the file is still closed. User interface thread only.
class CResultsLog {
public:
    CResultsLog() = default;
    CResultsLog(const CResultsLog&) = delete;
    CResultsLog& operator=(const CResultsLog&) = delete;
    /// Closes the file if it is still open, without the closing line.
    ~CResultsLog();

    /// Opens `fileName` (UTF-8) for appending and writes the head lines (an empty line, the
    /// start time, the folders and the mode, the results heading). False, with no log for this
    /// run, when the file cannot be opened or is not a disk file.
    bool Open(const std::string& fileName, const std::string& searchFolder,
              const std::string& checkFolder, bool matchMode, std::time_t start);
    /// Appends "<time>\t<full path>" when the log is open and no write has failed.
    void WriteRecord(const std::string& timeText, const std::string& fullPath);
    /// Appends "Не прочитано (<reason>): <full path>" for an entry the run could not read.
    void WriteUnread(const std::string& reason, const std::string& fullPath);
    /// Appends `text` (UTF-8) as a line of its own: why the run failed.
    void WriteFailure(const std::string& text);
    /// Writes the closing line (unless a write failed) and closes the file. No-op when closed.
    void Finish();
    /// True from a successful Open until Finish.
    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

    /// `when` in local time formatted with strftime `format` (in the time locale set at
    /// start-up) into at most 63 bytes of the ANSI code page.
    static std::string FormatTime(const char* format, std::time_t when);

private:
    void WriteLine(const std::string& ansiLine);
    void Flush();
    void Close();

    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    std::string m_buffer; ///< lines not yet written to the file
    bool m_bFailed = false;
};

/// `text` (UTF-8) in the system's ANSI code page; characters it lacks become their best fit
/// (or '?'), so nothing is dropped.
std::string AnsiText(const std::string& text);
