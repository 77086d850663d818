#include "InsightReport.h"

#include "ExplainWriter.h"
#include "FolderReport.h"

#include "engine/insight/CandidateLookup.h"
#include "engine/insight/FolderCoverage.h"

#include <cstdio>

CInsightReport::CInsightReport(bool explain, bool folders, bool foldersOnly, char terminator,
                               bool json)
    : m_explain(explain), m_folders(folders || foldersOnly), m_foldersOnly(foldersOnly),
      m_terminator(terminator), m_json(json) {}

void CInsightReport::Keep(bool left, std::unique_ptr<FileRecord> record) {
    m_kept.push_back(Kept{left, std::move(record)});
}

void CInsightReport::Write(CRecordWriter& writer, const RunOutcome& outcome,
                           const std::string& checkRoot, const std::string& searchRoot) {
    const std::shared_ptr<const RunSnapshot>& snapshot = outcome.snapshot;
    if (!snapshot)
        std::fputs("pairview-cli: the run did not complete: no candidates or folder counts\n",
                   stderr);
    std::unique_ptr<CCandidateLookup> inspector;
    if (snapshot && m_explain && !m_foldersOnly)
        inspector = std::make_unique<CCandidateLookup>(snapshot);
    for (const Kept& kept : m_kept) {
        if (m_foldersOnly)
            continue;
        const std::string& root = kept.left ? checkRoot : searchRoot;
        if (!inspector) {
            writer.Write(kept.left, root, *kept.record);
            continue;
        }
        const Inspection inspection = inspector->Inspect(kept.left ? kLeftSide : kRightSide,
                                                         kept.record->folder, kept.record->name);
        if (m_json) {
            writer.Write(kept.left, root, *kept.record, ExplainJson(inspection, *snapshot));
        } else {
            writer.Write(kept.left, root, *kept.record);
            writer.Append(ExplainLines(inspection, *snapshot, m_terminator));
        }
    }
    if (!snapshot || !m_folders)
        return;
    CFolderCoverage coverage(*snapshot);
    for (const Kept& kept : m_kept) {
        if (kept.left)
            coverage.AddLeftResult(*kept.record);
    }
    coverage.AddUnread(outcome.unread);
    writer.Append(m_json ? FolderReportJson(coverage.Folders(), checkRoot)
                         : FolderReportLines(coverage.Folders(), checkRoot, m_terminator));
}
