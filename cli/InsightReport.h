#pragma once

#include "RecordWriter.h"

#include "engine/FileRecord.h"
#include "engine/RunOutcome.h"

#include <memory>
#include <string>
#include <vector>

/// What --explain, --folders and --folders-only add to a run's output. Both need the run's
/// snapshot, which comes only with its outcome, so while either is asked for the results are
/// kept as they come and written at the end: each result (unless --folders-only), with its
/// candidates under it for --explain, then the folder lines for --folders.
class CInsightReport {
public:
    /// What was asked for on the command line; `terminator` ends every line. With `json`, the
    /// candidates go into each result's object and the folders are objects of their own.
    CInsightReport(bool explain, bool folders, bool foldersOnly, char terminator, bool json);

    /// True when results must be kept (and the engine asked to keep its snapshot).
    bool Keeps() const noexcept { return m_explain || m_folders; }
    /// Keeps one result, owned from now on.
    void Keep(bool left, std::unique_ptr<FileRecord> record);
    /// Writes everything kept through `writer`, with the candidates and folder lines the
    /// outcome's snapshot allows; a run without one (stopped, failed) gets its results alone
    /// and a note on stderr. The roots end with '/'.
    void Write(CRecordWriter& writer, const RunOutcome& outcome, const std::string& checkRoot,
               const std::string& searchRoot);

private:
    struct Kept {
        bool left;
        std::unique_ptr<FileRecord> record;
    };

    bool m_explain;
    bool m_folders;
    bool m_foldersOnly;
    char m_terminator;
    bool m_json;
    std::vector<Kept> m_kept;
};
