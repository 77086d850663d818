/*
 * Holds back a run's results until its outcome is there, then writes them with what needs the
 * whole run. Keep() fills m_records and m_kept in step, and Write() walks both by the same index,
 * once for the results and once for the folder counts. Write() must therefore come after the last
 * Keep().
 */
#include "InsightReport.h"

#include "ExplainWriter.h"
#include "FolderReport.h"

#include "engine/insight/CandidateLookup.h"
#include "engine/insight/FolderCoverage.h"
#include "engine/insight/MoveCounterpart.h"
#include "engine/insight/TopFolders.h"

#include <cstdio>

CInsightReport::CInsightReport(const InsightRequest& request) : m_request(request) {
    // --folders-only implies --folders, so Keeps(), Keep() and Write() need to test only `folders`
    // to know that folder counts are wanted.
    m_request.folders = request.folders || request.foldersOnly;
}

void CInsightReport::Keep(bool left, std::unique_ptr<FileRecord> record) {
    // Only the moves are written with --moved: the others need not be kept.
    if (m_request.moved && !IsMove(record->reason) && !m_request.folders)
        return;
    // Both containers must grow together: index k in one belongs to index k in the other. With
    // --moved and --folders together, results that are not moves get here too, because the folder
    // counts need them.
    m_records.push_back(*record);
    m_kept.push_back(Kept{left, record->reason});
}

void CInsightReport::Write(CRecordWriter& writer, const RunOutcome& outcome,
                           const std::string& checkRoot, const std::string& searchRoot) {
    const std::shared_ptr<const RunSnapshot>& snapshot = outcome.snapshot;
    // Without a snapshot the results are still written below, but with --folders-only this note is
    // all there is.
    if (!snapshot)
        std::fputs("pairview-cli: the run did not complete: no candidates, counterparts or "
                   "folder counts\n",
                   stderr);
    if (!m_request.foldersOnly)
        WriteResults(writer, snapshot, checkRoot, searchRoot);
    if (snapshot && m_request.folders)
        WriteFolders(writer, outcome, checkRoot);
}

void CInsightReport::WriteResults(CRecordWriter& writer,
                                  const std::shared_ptr<const RunSnapshot>& snapshot,
                                  const std::string& checkRoot, const std::string& searchRoot) {
    std::unique_ptr<CCandidateLookup> lookup;
    // The lookup is built only when something will ask it; otherwise it stays null and every index
    // below is -1.
    if (snapshot && (m_request.explain || m_request.moved))
        lookup = std::make_unique<CCandidateLookup>(snapshot);
    std::string counterpart;
    FileRecord record;
    CFolderPathCache paths;
    for (std::size_t k = 0; k < m_kept.size(); ++k) {
        const Kept& kept = m_kept[k];
        if (m_request.moved && !IsMove(kept.reason))
            continue;
        m_records.CopyTo(k, record, paths);
        record.reason = kept.reason;
        const std::string& root = kept.left ? checkRoot : searchRoot;
        const int side = kept.left ? kLeftSide : kRightSide;
        // -1 means that there is no lookup or that the entry is not found in it; the result is
        // then written without candidates or counterpart.
        const std::ptrdiff_t index =
            lookup ? lookup->FindEntry(side, record.folder, record.name) : -1;
        // The string is reused between results, so a result without a counterpart must not inherit
        // the previous one's path.
        counterpart.clear();
        if (m_request.moved && index >= 0) {
            const std::ptrdiff_t other =
                MoveCounterpart(*lookup, side, static_cast<std::size_t>(index), record.reason);
            if (other >= 0) {
                // The counterpart lies on the other side: for a left result `other` indexes
                // rightFiles, and its path starts with the search root.
                const FileRecord& found =
                    (kept.left ? snapshot->rightFiles
                               : snapshot->leftFiles)[static_cast<std::size_t>(other)];
                counterpart.assign(kept.left ? searchRoot : checkRoot)
                    .append(found.folder)
                    .append(found.name);
            }
        }
        // Past this test index is at least 0, so lookup and snapshot are both non-null.
        if (!m_request.explain || index < 0) {
            writer.Write(kept.left, root, record, {}, 0, counterpart);
            continue;
        }
        // This relies on the order of the ResultReason values: Equal and whatever follows it count
        // as matched, as does None.
        const bool matched =
            record.reason == ResultReason::None || record.reason >= ResultReason::Equal;
        const Inspection inspection =
            lookup->Inspect(side, static_cast<std::size_t>(index), m_request.explainLimit, matched);
        // In JSON the candidates are a member of the result's own object, so they go in with the
        // record; otherwise they are lines that follow it through the same buffer.
        if (m_request.json) {
            writer.Write(kept.left, root, record, ExplainJson(inspection, *snapshot),
                         inspection.more, counterpart);
        } else {
            writer.Write(kept.left, root, record, {}, 0, counterpart);
            writer.Append(ExplainLines(inspection, *snapshot, m_request.terminator));
        }
    }
}

void CInsightReport::WriteFolders(CRecordWriter& writer, const RunOutcome& outcome,
                                  const std::string& checkRoot) {
    CFolderCoverage coverage(*outcome.snapshot);
    FileRecord record;
    CFolderPathCache paths;
    for (std::size_t k = 0; k < m_kept.size(); ++k) {
        // Only left results count towards coverage, since the folders reported are those of the
        // folder to check.
        if (m_kept[k].left) {
            m_records.CopyTo(k, record, paths);
            coverage.AddLeftResult(record);
        }
    }
    coverage.AddUnread(outcome.unread);
    std::vector<FolderCoverage> folders = coverage.Folders();
    if (m_request.foldersTop)
        folders = TopFolders(folders);
    writer.Append(m_request.json ? FolderReportJson(folders, checkRoot)
                                 : FolderReportLines(folders, checkRoot, m_request.terminator));
}
