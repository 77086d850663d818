/*
 * Turns folder counts into text, as tab-separated lines or as one JSON object per line. Both forms
 * put the check root directly before the folder's own path without adding a separator, so the root
 * must already end with '/'.
 */
#include "FolderReport.h"

#include "ExplainWriter.h"

#include "report/ReportFormat.h"

std::string FolderReportLines(const std::vector<FolderCoverage>& folders,
                              const std::string& checkRoot, char terminator) {
    std::string out;
    for (const FolderCoverage& f : folders) {
        out += std::to_string(f.covered) + '/' + std::to_string(f.files) + '\t';
        out += std::to_string(CoveragePercent(f));
        // The mark follows the percent directly, before the tab: 2 unread entries add "? (2
        // unread)".
        if (!CoverageComplete(f))
            out += "? (" + std::to_string(f.unread) + " unread)";
        out += '\t';
        AppendPath(checkRoot + f.folder, terminator, out);
        out += terminator;
    }
    return out;
}

std::string FolderReportJson(const std::vector<FolderCoverage>& folders,
                             const std::string& checkRoot) {
    std::string out;
    for (const FolderCoverage& f : folders) {
        CJsonObject object(out);
        AppendJsonPath("folder", checkRoot + f.folder, object);
        object.Number("covered", f.covered);
        object.Number("total", f.files);
        object.Number("percent", static_cast<std::uint64_t>(CoveragePercent(f)));
        // Written even when it is 0, unlike the mark in the plain lines.
        object.Number("unread", f.unread);
        object.Close();
        out += '\n';
    }
    return out;
}
