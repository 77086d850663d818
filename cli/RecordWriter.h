#pragma once

#include "engine/FileRecord.h"

#include <cstdio>
#include <string>

/// Writes result records to a stdio stream through its own large buffer, one fwrite per
/// flush: "L" or "R", a tab, root + folder + name, then the terminator.
class CRecordWriter {
public:
    /// Writes to `out` (not owned); each record ends with `terminator`.
    CRecordWriter(std::FILE* out, char terminator);

    /// Appends one record; `root` ends with '/'. Flushes when the buffer is full.
    void Write(bool left, const std::string& root, const FileRecord& record);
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
    char m_terminator;
    std::string m_buffer;
    std::size_t m_count = 0;
    bool m_failed = false;
    int m_error = 0;
};
