#include "ExplainWriter.h"

std::string ExplainLines(const Inspection& inspection, const RunSnapshot& snapshot,
                         char terminator) {
    std::string out;
    const bool candidatesLeft = inspection.side != kLeftSide;
    const std::string& root = candidatesLeft ? snapshot.checkRoot : snapshot.searchRoot;
    for (std::size_t i = 0; i < inspection.candidates.size(); ++i) {
        const Candidate& c = inspection.candidates[i];
        out += '\t';
        out += static_cast<int>(i) == inspection.deciding ? "decides"
               : c.passes                                 ? "passes"
                                                          : "fails";
        out += candidatesLeft ? "\tL\t" : "\tR\t";
        out += root;
        out += c.record->folder;
        out += c.record->name;
        if (c.record->isFolder != 0)
            out += '/';
        out += "\tdate=";
        out += DescribeDate(c.date);
        out += "\tsize=";
        out += DescribeSize(c.size);
        out += "\tcontent=";
        out += DescribeContent(c.content);
        if (c.content == ContentOutcome::NotRead) {
            out += " (";
            if (!c.notReadPath.empty())
                out += c.notReadPath + ": ";
            out += c.notReadReason + ")";
        }
        if (c.renamedCopy)
            out += "\trenamed";
        out += terminator;
    }
    return out;
}
