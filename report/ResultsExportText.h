#pragma once

#include "report/ReportFormat.h"

#include <string>
#include <string_view>
#include <vector>

/// The file types of the windows' export of results.
enum class ExportFormat {
    Csv,       ///< .csv: a header line, then one record per line
    Json,      ///< .json: one JSON array holding every record, as a JSON reader takes a file
    JsonLines, ///< .jsonl: one JSON object per line, as pairview-cli --format json writes
};

/// The file name suffix of `format`, without the dot ("csv", "json", "jsonl").
const char* ExportSuffix(ExportFormat format) noexcept;
/// The format of a file name suffix (without the dot, any letter case); false for any other.
bool ExportFormatOfSuffix(std::string_view suffix, ExportFormat& format);

/// The whole text of an export in `format` of `records`, in their order (the left list's
/// items, then the right list's), in the record formats of pairview-cli.
std::string ExportText(ExportFormat format, const std::vector<ReportRecord>& records,
                       ReportColumns columns = {});
