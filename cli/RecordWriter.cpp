#include "RecordWriter.h"

#include <cerrno>

namespace {
// Large enough that a pipe or file sees few writes, small enough to keep output flowing.
constexpr std::size_t kFlushAt = 64 * 1024;
} // namespace

CRecordWriter::CRecordWriter(std::FILE* out, char terminator)
    : m_out(out), m_terminator(terminator) {
    m_buffer.reserve(kFlushAt + 4096);
}

void CRecordWriter::Write(bool left, const std::string& root, const FileRecord& record) {
    m_buffer.push_back(left ? 'L' : 'R');
    m_buffer.push_back('\t');
    m_buffer.append(root);
    m_buffer.append(record.folder);
    m_buffer.append(record.name);
    m_buffer.push_back(m_terminator);
    ++m_count;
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
    m_error = errno != 0 ? errno : EIO;
}
