/*
 * Turns result records into text in one of four formats, appended to a string the caller owns.
 * AppendReportRecord picks the writer: plain records are put together there, tsv and csv share
 * AppendSeparated and differ in separator and escaping, and json goes through a CJsonObject.
 * ReportHeader names the columns in the order AppendSeparated writes them, so the two must change
 * together and be given the same ReportColumns. Paths are escaped by the rules of the chosen
 * format; AppendRawPlainRecord alone leaves them as they are.
 */
#include "ReportFormat.h"

#include "IsoTime.h"
#include "TerminalQuote.h"

namespace {

const char* SideText(const ReportRecord& record) {
    return record.left ? "left" : "right";
}

const char* KindText(const ReportRecord& record) {
    return record.isFolder ? "folder" : "file";
}

constexpr char kHexDigits[] = "0123456789abcdef";

// Two digits a byte, high half first. The cast to unsigned char keeps a byte of 0x80 or more from
// giving a negative index where char is signed.
void AppendHex(std::string_view bytes, std::string& out) {
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 15];
    }
}

// A raw tab or line feed in a field would split the record. Doubling the backslash keeps the
// escapes reversible: a real tab becomes \t, while a backslash followed by t becomes \\t.
void AppendTsvField(std::string_view text, std::string& out) {
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // Without the cast, bytes of 0x80 and up would be negative where char is signed and
            // non-ASCII names would be escaped. ESC (0x1B) gives \x1b, DEL \x7f.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                out += "\\x";
                out += kHexDigits[static_cast<unsigned char>(c) >> 4];
                out += kHexDigits[c & 15];
            } else {
                out += c;
            }
            break;
        }
    }
}

void AppendCsvField(std::string_view text, std::string& out) {
    // Spaces at either end are quoted too, since some readers trim an unquoted field. The empty
    // test guards front() and back(), so an empty field stays unquoted.
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted) {
        out.append(text);
        return;
    }
    out += '"';
    for (const char c : text) {
        // A quote inside the field is doubled: a"b becomes "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendSeparated(const ReportRecord& record, char separator, bool csv, std::string& out,
                     ReportColumns columns) {
    const auto field = [&](std::string_view text) {
        if (csv)
            AppendCsvField(text, out);
        else
            AppendTsvField(text, out);
    };
    out += SideText(record);
    out += separator;
    out += KindText(record);
    out += separator;
    field(record.path);
    out += separator;
    out += std::to_string(record.size);
    out += separator;
    // A time with no calendar date leaves this field empty, and the columns after it keep their
    // places.
    out += FormatIsoTime(record.modified);
    if (columns.reason) {
        out += separator;
        field(record.reason);
    }
    if (columns.counterpart) {
        out += separator;
        field(record.counterpart);
    }
    out += '\n';
}

// The side letter of the other side, before a counterpart in a plain record.
const char* OtherSideTab(const ReportRecord& record) {
    return record.left ? "\tR\t" : "\tL\t";
}

} // namespace

// Names match exactly, letter case included; `format` keeps its old value when the name is
// unknown.
bool ParseReportFormat(std::string_view name, ReportFormat& format) {
    if (name == "plain")
        format = ReportFormat::Plain;
    else if (name == "tsv")
        format = ReportFormat::Tsv;
    else if (name == "csv")
        format = ReportFormat::Csv;
    else if (name == "json" || name == "jsonl")
        format = ReportFormat::Json;
    else
        return false;
    return true;
}

std::string ReportHeader(ReportFormat format, ReportColumns columns) {
    if (format != ReportFormat::Tsv && format != ReportFormat::Csv)
        return {};
    const char separator = format == ReportFormat::Tsv ? '\t' : ',';
    std::string header = "side";
    for (const char* name : {"kind", "path", "size", "modified"})
        header.append(1, separator).append(name);
    if (columns.reason)
        header.append(1, separator).append("reason");
    if (columns.counterpart)
        header.append(1, separator).append("counterpart");
    return header + '\n';
}

// Nothing is escaped, so a path may hold tabs or line feeds and only `terminator` marks the end of
// the record. A left record with both extra columns reads: L, tab, reason, tab, path, tab, R, tab,
// counterpart, terminator.
void AppendRawPlainRecord(const ReportRecord& record, char terminator, std::string& out,
                          ReportColumns columns) {
    out += record.left ? 'L' : 'R';
    out += '\t';
    if (columns.reason)
        out.append(record.reason).append(1, '\t');
    out.append(record.path);
    if (columns.counterpart)
        out.append(OtherSideTab(record)).append(record.counterpart);
    out += terminator;
}

void AppendJsonRecordMembers(const ReportRecord& record, CJsonObject& object,
                             ReportColumns columns) {
    object.String("side", SideText(record));
    object.String("kind", KindText(record));
    AppendJsonPath("path", record.path, object);
    object.Number("size", record.size);
    const std::string modified = FormatIsoTime(record.modified);
    if (modified.empty())
        object.Null("modified");
    else
        object.String("modified", modified);
    if (columns.reason)
        object.String("reason", record.reason);
    if (columns.counterpart)
        AppendJsonPath("counterpart", record.counterpart, object);
}

void AppendReportRecord(ReportFormat format, const ReportRecord& record, std::string& out,
                        ReportColumns columns) {
    switch (format) {
    case ReportFormat::Plain:
        out += record.left ? 'L' : 'R';
        out += '\t';
        if (columns.reason)
            out.append(record.reason).append(1, '\t');
        AppendTerminalQuoted(record.path, out);
        if (columns.counterpart) {
            out.append(OtherSideTab(record));
            AppendTerminalQuoted(record.counterpart, out);
        }
        out += '\n';
        return;
    case ReportFormat::Tsv:
        AppendSeparated(record, '\t', false, out, columns);
        return;
    case ReportFormat::Csv:
        AppendSeparated(record, ',', true, out, columns);
        return;
    case ReportFormat::Json: {
        CJsonObject object(out);
        AppendJsonRecordMembers(record, object, columns);
        // The object must be finished before the line feed, or the output would not be one object
        // per line.
        object.Close();
        out += '\n';
        return;
    }
    }
}

void AppendJsonPath(std::string_view key, std::string_view path, CJsonObject& object) {
    // String reports whether the text was well-formed UTF-8, and the second member follows only
    // when it was not. For the key "path" and the bytes 2F E9 that is "path_hex" with "2fe9".
    if (object.String(key, path))
        return;
    std::string hex;
    AppendHex(path, hex);
    object.String(std::string(key) + "_hex", hex);
}
