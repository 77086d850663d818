#pragma once

#include "engine/FileRecord.h"
#include "report/ReportFormat.h"

#include <cstdio>
#include <string>
#include <string_view>

/// Writes result records to a stdio stream through its own large buffer, one fwrite per
/// flush, in one of the record formats (report/ReportFormat.h) of root + folder + name.
class CRecordWriter {
public:
    /// Writes to `out` (not owned) in `format`, starting with its header line. With `print0`
    /// (plain format only) each record is "L" or "R", a tab and the raw path, ending with NUL.
    /// `columns` adds the reason (the record's own) and the counterpart to every record.
    CRecordWriter(std::FILE* out, ReportFormat format, bool print0, ReportColumns columns = {});

    /// Appends one record; `root` ends with '/'. Flushes when the buffer is full. In the json
    /// format a non-empty `candidates` (a JSON array) becomes the record's "candidates" member,
    /// and `more` above 0 a "candidates_more" member. `counterpart` is the full path written in
    /// the counterpart column.
    void Write(bool left, const std::string& root, const FileRecord& record,
               std::string_view candidates = {}, std::size_t more = 0,
               std::string_view counterpart = {});
    /// Appends text that is not a record (it is not counted), in order with the records.
    void Append(const std::string& text);
    /// Writes out everything buffered and flushes the stream. Returns false once any write
    /// has failed (the error stays).
    bool Flush();
    /// True once any write has failed.
    bool Failed() const noexcept { return m_failed; }
    /// errno of the first failed write; 0 when none failed.
    int Error() const noexcept { return m_error; }
    /// Number of records written so far.
    std::size_t Count() const noexcept { return m_count; }

private:
    void WriteBuffer();
    void Fail();

    std::FILE* m_out;
    ReportFormat m_format;
    bool m_print0;
    ReportColumns m_columns;
    std::string m_path; // root + folder + name of the record being written, reused
    std::string m_buffer;
    std::size_t m_count = 0;
    bool m_failed = false;
    int m_error = 0;
};
