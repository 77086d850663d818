#include "program/StartArguments.h"

namespace {

/// `path` made absolute against `base`, with "." components and repeated slashes dropped
/// (".." is kept: with symlinks it need not mean the parent of the text before it).
std::string Absolute(const std::string& path, const std::string& base) {
    const std::string joined = path.front() == '/' ? path : base + "/" + path;
    std::string result;
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t slash = joined.find('/', start);
        if (slash == std::string::npos)
            slash = joined.size();
        const std::string part = joined.substr(start, slash - start);
        if (!part.empty() && part != ".")
            result += "/" + part;
        start = slash + 1;
    }
    return result.empty() ? "/" : result;
}

} // namespace

StartArguments ParseStartArguments(const std::vector<std::string>& arguments,
                                   const std::string& currentFolder) {
    StartArguments parsed;
    std::vector<std::string> folders;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            parsed.action = StartArguments::Action::Help;
            return parsed;
        } else if (!optionsEnded && argument == "--version") {
            parsed.action = StartArguments::Action::Version;
            return parsed;
        } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            parsed.action = StartArguments::Action::Invalid;
            parsed.error = "unknown option '" + argument + "'";
            return parsed;
        } else if (argument.empty()) {
            parsed.action = StartArguments::Action::Invalid;
            parsed.error = "an empty folder name";
            return parsed;
        } else {
            folders.push_back(argument);
        }
    }
    if (folders.size() > 2) {
        parsed.foldersLeftOut = static_cast<int>(folders.size() - 2);
        folders.resize(2);
    }
    for (const std::string& folder : folders)
        if (folder.front() != '/' && currentFolder.empty()) {
            parsed.action = StartArguments::Action::Invalid;
            parsed.error = "the current folder cannot be read: give '" + folder + "' in full";
            return parsed;
        }
    if (!folders.empty())
        parsed.checkFolder = Absolute(folders[0], currentFolder);
    if (folders.size() > 1)
        parsed.searchFolder = Absolute(folders[1], currentFolder);
    return parsed;
}

std::string StartHelpText(const std::string& settingsPath) {
    return "Usage: pairview [CHECK_FOLDER [SEARCH_FOLDER]]\n"
           "       pairview --help | --version\n"
           "\n"
           "Opens the Pairview window, which compares two folder trees file by file.\n"
           "Folders given on the command line fill the folder to check and the folder\n"
           "to search in (as the newest entries of their histories); the other settings\n"
           "are those stored. Start the comparison in the window. Further folders\n"
           "(several dropped on the launcher) are left out, and the window says so.\n"
           "\n"
           "Options:\n"
           "  -h, --help   show this help and exit\n"
           "  --version    show the version and exit\n"
           "  --           end of options: what follows is a folder\n"
           "\n"
           "Settings file: " +
           settingsPath +
           "\n"
           "\n"
           "Exit status: 0 after the window is closed, 1 when it could not be opened,\n"
           "2 for invalid arguments. The same comparison without a window: pairview-cli.\n";
}
