#pragma once

#include <string>

/// Why a root the run cannot take is not a folder it can scan.
struct RootState {
    enum class Kind {
        Folder,      ///< A folder after all (it was reached meanwhile)
        Missing,     ///< Nothing of that name
        NotAFolder,  ///< A file (or a file where a folder of the path should be)
        Unreachable, ///< The system refused to tell: `reason` says why
    };
    Kind kind = Kind::Missing;
    std::string reason; ///< the system's own text, for Unreachable
};

/// What `root` (UTF-8, with its trailing separator) names, as the messages about a root need it.
RootState StateOfRoot(const std::string& root);
