// The text of the windows' export: the format from a file name's suffix, and the three file
// types built from the record formats.
#include "report/ResultsExportText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ResultsExportText, TheSuffixNamesTheFormatInAnyLetterCase) {
    struct Case {
        const char* suffix;
        bool known;
        ExportFormat format;
    };
    // The last two rows show that the whole suffix has to match: neither a longer word nor the
    // beginning of a known one is accepted.
    const Case cases[] = {
        {"csv", true, ExportFormat::Csv},         {"CSV", true, ExportFormat::Csv},
        {"json", true, ExportFormat::Json},       {"Json", true, ExportFormat::Json},
        {"jsonl", true, ExportFormat::JsonLines}, {"JSONL", true, ExportFormat::JsonLines},
        {"txt", false, ExportFormat::Csv},        {"", false, ExportFormat::Csv},
        {"jsonlx", false, ExportFormat::Csv},     {"cs", false, ExportFormat::Csv},
    };
    for (const Case& c : cases) {
        // Starts as Csv, the value an unknown suffix must leave in place.
        ExportFormat format = ExportFormat::Csv;
        EXPECT_EQ(ExportFormatOfSuffix(c.suffix, format), c.known) << c.suffix;
        EXPECT_EQ(format, c.format) << c.suffix;
    }
    // The suffix written for a format must lead back to that same format.
    for (const ExportFormat format :
         {ExportFormat::Csv, ExportFormat::Json, ExportFormat::JsonLines}) {
        ExportFormat back = ExportFormat::Csv;
        EXPECT_TRUE(ExportFormatOfSuffix(ExportSuffix(format), back));
        EXPECT_EQ(back, format);
    }
}

TEST(ResultsExportText, EachFileTypeHoldsTheRecordsOfItsFormat) {
    const std::vector<ReportRecord> records = {
        {true, false, "/a/x.txt", 3, 0},
        {false, true, "/b/dir", 0, 0},
    };
    // CSV text begins with a header, while the JSON lines start directly with the first record.
    std::string csv = ReportHeader(ReportFormat::Csv);
    std::string lines;
    for (const ReportRecord& r : records) {
        AppendReportRecord(ReportFormat::Csv, r, csv);
        AppendReportRecord(ReportFormat::Json, r, lines);
    }
    EXPECT_EQ(ExportText(ExportFormat::Csv, records), csv);
    EXPECT_EQ(ExportText(ExportFormat::JsonLines, records), lines);
    // JSON: the same objects, one array, a comma after all but the last.
    const std::size_t firstEnd = lines.find('\n');
    // With objects A and B, `lines` is "A\nB\n". Cutting at the first line break and putting a
    // comma before it gives "[\nA,\nB\n]\n".
    EXPECT_EQ(ExportText(ExportFormat::Json, records),
              "[\n" + lines.substr(0, firstEnd) + ",\n" + lines.substr(firstEnd + 1) + "]\n");
    // An empty array has no line break between its brackets, and JSON Lines without records is
    // empty text.
    EXPECT_EQ(ExportText(ExportFormat::Json, {}), "[]\n");
    EXPECT_EQ(ExportText(ExportFormat::JsonLines, {}), "");
}
