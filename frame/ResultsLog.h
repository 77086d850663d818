#pragma once

#include <cstdio>
#include <ctime>
#include <string>

/// The results log: one block of plain UTF-8 text appended per comparison run. Open writes the
/// block's head, WriteRecord one line per result shown, Finish the closing line. Paths are
/// written as their bytes, except that a path holding a line break (or beginning with a single
/// quote, as a quoted one does) is quoted as the command-line program quotes it, so that each
/// result stays one line. Once a write has
/// failed, every later line of the run is dropped, the closing line included; the file is still
/// closed. User interface thread only.
class CResultsLog {
public:
    CResultsLog() = default;
    CResultsLog(const CResultsLog&) = delete;
    CResultsLog& operator=(const CResultsLog&) = delete;
    /// Closes the file if it is still open, without the closing line.
    ~CResultsLog();

    /// Opens `fileName` for appending and writes the head lines (empty line, start time, the
    /// folders and the mode, "Результаты:"). False, with no log for this run, when the file
    /// cannot be opened (a missing folder, no rights) or is not a regular file (a folder, a
    /// FIFO, a device): the open never waits, whatever the name is.
    bool Open(const std::string& fileName, const std::string& searchFolder,
              const std::string& checkFolder, bool matchMode, std::time_t start);
    /// Appends "<time>\t<full path>" when the log is open and no write has failed.
    void WriteRecord(const std::string& timeText, const std::string& fullPath);
    /// Appends "Не прочитано (<reason>): <full path>" for an entry the run could not read.
    void WriteUnread(const std::string& reason, const std::string& fullPath);
    /// Appends a line saying why the run failed (before the closing line).
    void WriteFailure(const std::string& text);
    /// Writes the closing line (unless a write failed) and closes the file. No-op when closed.
    void Finish();
    /// True from a successful Open until Finish.
    bool IsOpen() const;
    /// True once a write of this run has failed.
    bool HasFailed() const;

    /// `when` in local time formatted with strftime `format` into at most 63 bytes.
    static std::string FormatTime(const char* format, std::time_t when);

private:
    void WriteLine(const std::string& line);
    void Close();

    std::FILE* m_pFile = nullptr; ///< the open log; null when closed
};
