#include "FolderReport.h"

std::string FolderReportLines(const std::vector<FolderCoverage>& folders,
                              const std::string& checkRoot, char terminator) {
    std::string out;
    for (const FolderCoverage& f : folders) {
        out += std::to_string(f.covered) + '/' + std::to_string(f.files) + '\t';
        out += std::to_string(CoveragePercent(f)) + '\t';
        out += checkRoot + f.folder;
        out += terminator;
    }
    return out;
}
