/*
 * Formats records into one buffer and hands it to the stream in large pieces. Write() and Append()
 * share that buffer, which keeps records and other text in call order. What is left at the end
 * reaches the stream only through Flush(), whose result also tells of earlier failures.
 */
#include "RecordWriter.h"

#include <cerrno>

namespace {
// Large enough that a pipe or file sees few writes, small enough to keep output flowing.
constexpr std::size_t kFlushAt = 64 * 1024;
} // namespace

CRecordWriter::CRecordWriter(std::FILE* out, ReportFormat format, bool print0,
                             ReportColumns columns)
    : m_out(out), m_format(format), m_print0(print0), m_columns(columns) {
    m_buffer.reserve(kFlushAt + 4096);
    m_buffer = ReportHeader(format, columns);
}

void CRecordWriter::Write(bool left, const std::string& root, const FileRecord& record,
                          std::string_view candidates, std::size_t more,
                          std::string_view counterpart) {
    m_path.assign(root);
    m_path.append(record.folder);
    m_path.append(record.name);
    const ReportRecord report{left,        record.isFolder != 0, m_path,
                              record.size, record.modified,      ReasonWord(record.reason),
                              counterpart};
    // print0 is tested first and so wins over the format.
    if (m_print0) {
        AppendRawPlainRecord(report, '\0', m_buffer, m_columns);
    } else if (m_format == ReportFormat::Json && !candidates.empty()) {
        // The object writes straight into m_buffer, so it must be closed before the newline is
        // added.
        CJsonObject object(m_buffer);
        AppendJsonRecordMembers(report, object, m_columns);
        object.Raw("candidates", candidates);
        if (more > 0)
            object.Number("candidates_more", more);
        object.Close();
        m_buffer += '\n';
    } else {
        AppendReportRecord(m_format, report, m_buffer, m_columns);
    }
    ++m_count;
    // Tested after the record is complete, so the buffer may pass the limit: 65,500 bytes plus a
    // record of 200 go out as 65,700.
    if (m_buffer.size() >= kFlushAt)
        WriteBuffer();
}

void CRecordWriter::Append(const std::string& text) {
    m_buffer.append(text);
    if (m_buffer.size() >= kFlushAt)
        WriteBuffer();
}

void CRecordWriter::WriteBuffer() {
    if (!m_failed && !m_buffer.empty() &&
        std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out) != m_buffer.size())
        Fail();
    // Emptied after a failure too, so that later output is dropped instead of piling up in memory.
    m_buffer.clear();
}

bool CRecordWriter::Flush() {
    WriteBuffer();
    if (!m_failed && std::fflush(m_out) != 0)
        Fail();
    return !m_failed;
}

void CRecordWriter::Fail() {
    m_failed = true;
    // EIO stands in when errno is 0, so that a failure never leaves Error() at 0.
    m_error = errno != 0 ? errno : EIO;
}
