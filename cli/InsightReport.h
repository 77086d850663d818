#pragma once

#include "RecordWriter.h"

#include "engine/EntryTable.h"
#include "engine/FileRecord.h"
#include "engine/RunOutcome.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

/// What a run's output adds that needs the whole run (its snapshot, which comes only with its
/// outcome): --explain, --folders, --folders-only and --moved.
struct InsightRequest {
    bool explain = false;         ///< Each result's candidates under it.
    std::size_t explainLimit = 0; ///< The most candidates under one result; 0 for all.
    bool folders = false;         ///< The folder lines after the results.
    bool foldersOnly = false;     ///< The folder lines instead of the results.
    bool foldersTop = false;      ///< Only the folders that matter (TopFolders).
    bool moved = false;           ///< Only the moves, each with its counterpart.
    char terminator = '\n';       ///< Ends every line.
    bool json = false;            ///< Candidates go into each result's object, folders are objects.
};

/// While any of these is asked for the results are kept as they come and written at the end:
/// each result (unless --folders-only; only the moves with --moved, each with the path of the
/// counterpart that decided it), with its candidates under it for --explain, then the folder
/// lines for --folders.
class CInsightReport {
public:
    /// What was asked for on the command line.
    explicit CInsightReport(const InsightRequest& request);

    /// True when results must be kept (and the engine asked to keep its snapshot).
    bool Keeps() const noexcept {
        return m_request.explain || m_request.folders || m_request.moved;
    }
    /// Keeps one result (its fields and reason; the record itself is not kept).
    void Keep(bool left, std::unique_ptr<FileRecord> record);
    /// Writes everything kept through `writer`, with the candidates and folder lines the
    /// outcome's snapshot allows; a run without one (stopped, failed) gets its results alone
    /// and a note on stderr. The roots end with '/'.
    void Write(CRecordWriter& writer, const RunOutcome& outcome, const std::string& checkRoot,
               const std::string& searchRoot);

private:
    // What a result keeps beside its entry in `m_records`.
    struct Kept {
        bool left = false;
        ResultReason reason = ResultReason::None;
    };
    void WriteResults(CRecordWriter& writer, const std::shared_ptr<const RunSnapshot>& snapshot,
                      const std::string& checkRoot, const std::string& searchRoot);
    void WriteFolders(CRecordWriter& writer, const RunOutcome& outcome,
                      const std::string& checkRoot);

    InsightRequest m_request;
    // The results in the order they came: their entries in a table, so that a deep tree's
    // folders are kept as parents and names, not as whole paths (a chain of folders would
    // otherwise cost the square of its depth).
    CEntryTable m_records;
    std::vector<Kept> m_kept;
};
