/*
 * Builds the whole text of an export in one string and maps formats to file suffixes and back
 * through one table. ExportText uses the report writers, Csv for csv and Json for both json types,
 * so .json and .jsonl differ just in the array that AsJsonArray makes of the finished lines.
 */
#include "report/ResultsExportText.h"

namespace {

struct SuffixOf {
    ExportFormat format;
    const char* suffix;
};

constexpr SuffixOf kSuffixes[] = {
    {ExportFormat::Csv, "csv"},
    {ExportFormat::Json, "json"},
    {ExportFormat::JsonLines, "jsonl"},
};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `lower` must already be in lower case, as only `text` is folded, and only its letters A to Z.
bool EqualsLower(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Lower(text[i]) != lower[i])
            return false;
    return true;
}

// One object per line made into one array: the line feeds between the objects become commas.
std::string AsJsonArray(const std::string& lines) {
    if (lines.empty())
        return "[]\n";
    std::string array = "[\n";
    array.reserve(lines.size() + 4);
    for (std::size_t at = 0; at < lines.size();) {
        // Each record must end with a line feed: without one `end` would be npos, `end + 1` would
        // wrap to 0 and the loop would start over.
        const std::size_t end = lines.find('\n', at);
        array.append(lines, at, end - at);
        at = end + 1;
        // JSON allows no comma after the last item, so {a} and {b} become the lines "[", "{a},",
        // "{b}" and "]".
        array += at < lines.size() ? ",\n" : "\n";
    }
    return array + "]\n";
}

} // namespace

const char* ExportSuffix(ExportFormat format) noexcept {
    for (const SuffixOf& entry : kSuffixes)
        if (entry.format == format)
            return entry.suffix;
    return kSuffixes[0].suffix;
}

bool ExportFormatOfSuffix(std::string_view suffix, ExportFormat& format) {
    for (const SuffixOf& entry : kSuffixes) {
        if (EqualsLower(suffix, entry.suffix)) {
            format = entry.format;
            return true;
        }
    }
    return false;
}

std::string ExportText(ExportFormat format, const std::vector<ReportRecord>& records,
                       ReportColumns columns) {
    const ReportFormat recordFormat =
        format == ExportFormat::Csv ? ReportFormat::Csv : ReportFormat::Json;
    std::string out = ReportHeader(recordFormat, columns);
    for (const ReportRecord& record : records)
        AppendReportRecord(recordFormat, record, out, columns);
    return format == ExportFormat::Json ? AsJsonArray(out) : out;
}
