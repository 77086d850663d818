#pragma once

#include "JsonText.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

/// The record formats of results written out of the program (pairview-cli's output and the
/// window's export). Every format but plain has the same columns: side ("left" for the folder
/// to check, "right" for the folder searched in), kind ("file" or "folder"), path, size in
/// bytes and modification time as ISO 8601 local time with its UTC offset.
enum class ReportFormat {
    Plain, ///< "L" or "R", a tab, the path; the path quoted when it holds control characters.
    Tsv,   ///< Tab-separated with a header line; in a path \\, tab, LF, CR as \\ \t \n \r, other
           ///< controls \xHH.
    Csv,   ///< Comma-separated with a header line, quoted as RFC 4180 does.
    Json,  ///< One JSON object per line.
};

/// One result as the formats see it; the path is the full path (root, folder, name).
struct ReportRecord {
    bool left = true;             ///< From the folder to check (else from the one searched in).
    bool isFolder = false;        ///< The entry is a folder.
    std::string_view path;        ///< Full path, raw bytes.
    std::uint64_t size = 0;       ///< Size in bytes (0 for a folder).
    std::time_t modified = 0;     ///< Last-write time in whole seconds.
    std::string_view reason = {}; ///< Why it was reported ("moved", "date", ...), when asked for.
    /// Full path of the counterpart that decided a move (the other side's entry), when asked for.
    std::string_view counterpart = {};
};

/// Columns written after the usual ones, each only when asked for (--reason, --moved): the
/// reason, then the counterpart's path. Plain records put the reason after the side letter
/// and the counterpart, with the other side's letter, after the path.
struct ReportColumns {
    bool reason = false;      ///< A "reason" column (a "reason" member in json).
    bool counterpart = false; ///< A "counterpart" column (member) with the counterpart's path.
};

/// Reads a format name: plain, tsv, csv, or json (also named jsonl, after the one-object-per-line
/// files). False for any other text.
bool ParseReportFormat(std::string_view name, ReportFormat& format);

/// The header line (with its line feed) that opens output in `format`; empty for plain and json.
std::string ReportHeader(ReportFormat format, ReportColumns columns = {});

/// Appends one record in `format`, ending with a line feed. Plain quotes a path that
/// NeedsTerminalQuoting names (TerminalQuote.h), so a record is always one line.
void AppendReportRecord(ReportFormat format, const ReportRecord& record, std::string& out,
                        ReportColumns columns = {});

/// Appends one plain record with its path exactly as it is, ending with `terminator` (NUL for
/// readers that split on it).
void AppendRawPlainRecord(const ReportRecord& record, char terminator, std::string& out,
                          ReportColumns columns = {});

/// Adds the members of a JSON record to `object`: side, kind, path (and, when the path is not
/// well-formed UTF-8, path_hex with its exact bytes in hex), size, modified (null when the
/// time has no calendar date). A caller that explains results adds its own members after these,
/// before closing the object.
void AppendJsonRecordMembers(const ReportRecord& record, CJsonObject& object,
                             ReportColumns columns = {});

/// Adds a path member to `object` and, when the path is not well-formed UTF-8 (the member then
/// holds U+FFFD in place of the bad bytes), a member `key`_hex with its exact bytes in hex.
void AppendJsonPath(std::string_view key, std::string_view path, CJsonObject& object);
