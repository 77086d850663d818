/*
 * Turns one inspected result into the list of candidates printed under it, as tab-led text or as a
 * JSON array. Both forms walk the candidates in the order the Inspection holds them, rebuild each
 * path from the root opposite the inspected entry, and take the verdict from the same helper. Only
 * the text form mentions an empty list or candidates left out.
 */
#include "ExplainWriter.h"

#include "report/ReportFormat.h"
#include "report/TerminalQuote.h"

namespace {

// Being the deciding candidate outranks the pass flag: with deciding 1, candidate 1 yields
// "decides" whatever its flag says, while 0 and 2 yield "passes" or "fails". A negative deciding
// matches no candidate.
const char* VerdictOf(const Inspection& inspection, std::size_t i) {
    const Candidate& c = inspection.candidates[i];
    return static_cast<int>(i) == inspection.deciding ? "decides" : c.passes ? "passes" : "fails";
}

// An outcome as JSON: its word, or null where the criterion was not used.
void Outcome(CJsonObject& object, std::string_view key, const char* word) {
    // The string_view makes this compare characters; == on two plain pointers would compare
    // addresses.
    if (std::string_view(word) == "-")
        object.Null(key);
    else
        object.String(key, word);
}

} // namespace

// A path cannot contain NUL, so NUL-ended records carry it raw; otherwise a line feed or tab in a
// name could break the record, so it is quoted.
void AppendPath(std::string_view path, char terminator, std::string& out) {
    if (terminator == '\0')
        out.append(path);
    else
        AppendTerminalQuoted(path, out);
}

std::string ExplainLines(const Inspection& inspection, const RunSnapshot& snapshot,
                         char terminator) {
    std::string out;
    // Candidates lie across from the inspected entry: a left entry gets "R" and searchRoot.
    const bool candidatesLeft = inspection.side != kLeftSide;
    const std::string& root = candidatesLeft ? snapshot.checkRoot : snapshot.searchRoot;
    std::string path;
    for (std::size_t i = 0; i < inspection.candidates.size(); ++i) {
        const Candidate& c = inspection.candidates[i];
        out += '\t';
        out += VerdictOf(inspection, i);
        out += candidatesLeft ? "\tL\t" : "\tR\t";
        // Joined without separators, so root and any non-empty folder must already end in '/':
        // "/a/" + "b/" + "c.txt" gives "/a/b/c.txt".
        path.assign(root).append(c.record->folder).append(c.record->name);
        if (c.record->isFolder != 0)
            path += '/';
        AppendPath(path, terminator, out);
        out += "\tdate=";
        out += DescribeDate(c.date);
        out += "\tsize=";
        out += DescribeSize(c.size);
        out += "\tcontent=";
        out += DescribeContent(c.content);
        if (c.content == ContentOutcome::NotRead) {
            out += " (";
            if (!c.notReadPath.empty()) {
                AppendPath(c.notReadPath, terminator, out);
                out += ": ";
            }
            out += c.notReadReason + ")";
        }
        if (c.renamedCopy)
            out += "\trenamed";
        if (c.sameFile)
            out += "\tsame file";
        if (c.folderUnread)
            out += "\tfolder not read";
        out += terminator;
    }
    // An empty list with more above 0 means candidates exist but were held back, so "none" would
    // be untrue.
    if (inspection.candidates.empty() && inspection.more == 0) {
        out += "\tnone\tno file of this name on the other side";
        out += terminator;
    }
    if (inspection.more > 0) {
        out += "\tmore\t" + std::to_string(inspection.more) +
               " more candidates not shown (--explain=0 shows them all)";
        out += terminator;
    }
    return out;
}

// Without candidates the result is "[]".
std::string ExplainJson(const Inspection& inspection, const RunSnapshot& snapshot) {
    std::string out = "[";
    const bool candidatesLeft = inspection.side != kLeftSide;
    const std::string& root = candidatesLeft ? snapshot.checkRoot : snapshot.searchRoot;
    std::string path;
    for (std::size_t i = 0; i < inspection.candidates.size(); ++i) {
        const Candidate& c = inspection.candidates[i];
        if (i > 0)
            out += ',';
        path.assign(root).append(c.record->folder).append(c.record->name);
        CJsonObject object(out);
        AppendJsonRecordMembers(ReportRecord{candidatesLeft, c.record->isFolder != 0, path,
                                             c.record->size, c.record->modified},
                                object);
        object.String("verdict", VerdictOf(inspection, i));
        Outcome(object, "date", DescribeDate(c.date));
        Outcome(object, "size_outcome", DescribeSize(c.size));
        Outcome(object, "content", DescribeContent(c.content));
        if (c.content == ContentOutcome::NotRead) {
            std::string notRead;
            // Built in its own string and closed first, because the outer object is still open on
            // out.
            CJsonObject why(notRead);
            why.String("path", c.notReadPath);
            why.String("reason", c.notReadReason);
            why.Close();
            object.Raw("not_read", notRead);
        }
        if (c.renamedCopy)
            object.Raw("renamed", "true");
        if (c.sameFile)
            object.Raw("same_file", "true");
        if (c.folderUnread)
            object.Raw("folder_not_read", "true");
        object.Close();
    }
    out += ']';
    return out;
}
