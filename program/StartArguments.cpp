#include "program/StartArguments.h"

namespace {

// Paths as the system writes them: '/' between names on Linux; on Windows '\' (and '/' typed
// for it), with drive letters and shares as roots.
#if defined(_WIN32)
constexpr char kSeparator = '\\';
bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}
bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
#else
constexpr char kSeparator = '/';
bool IsSeparator(char c) {
    return c == '/';
}
#endif

/// The length of the root a full path begins with: / on Linux; C:\ or \\server\share\ on
/// Windows. 0 for any other path.
std::size_t FullRootLength(const std::string& path) {
#if defined(_WIN32)
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && IsSeparator(path[2]))
        return 3;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::size_t at = 2;
        for (int part = 0; part < 2 && at < path.size(); ++part) {
            while (at < path.size() && !IsSeparator(path[at]))
                ++at;
            if (at < path.size())
                ++at;
        }
        return at;
    }
    return 0;
#else
    return !path.empty() && path.front() == '/' ? 1 : 0;
#endif
}

/// `path` joined to `base` as the system resolves a path that is not full: on Windows \x lies
/// on the current folder's drive, and D:x in the current folder when that is on D:, else at
/// the root of D:.
std::string Joined(const std::string& path, const std::string& base) {
#if defined(_WIN32)
    if (IsSeparator(path.front()))
        return base.substr(0, FullRootLength(base)) + path.substr(1);
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
        const bool sameDrive =
            base.size() >= 2 && base[1] == ':' && (base[0] | 0x20) == (path[0] | 0x20);
        return sameDrive ? base + kSeparator + path.substr(2)
                         : path.substr(0, 2) + kSeparator + path.substr(2);
    }
#endif
    return base + kSeparator + path;
}

/// `path` made absolute against `base`, with "." components and repeated separators dropped
/// (".." is kept: with symlinks it need not mean the parent of the text before it).
std::string Absolute(const std::string& path, const std::string& base) {
    const std::string joined = FullRootLength(path) > 0 ? path : Joined(path, base);
    const std::size_t rootLength = FullRootLength(joined);
    std::string result = joined.substr(0, rootLength);
    for (char& c : result)
        if (IsSeparator(c))
            c = kSeparator;
    if (result.empty() || !IsSeparator(result.back()))
        result += kSeparator;
    const std::size_t rootEnd = result.size();
    std::size_t start = rootLength;
    while (start <= joined.size()) {
        std::size_t end = start;
        while (end < joined.size() && !IsSeparator(joined[end]))
            ++end;
        const std::string part = joined.substr(start, end - start);
        if (!part.empty() && part != ".")
            result += (result.size() > rootEnd ? std::string(1, kSeparator) : std::string()) + part;
        start = end + 1;
    }
    return result;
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
        if (FullRootLength(folder) == 0 && currentFolder.empty()) {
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
