#pragma once

#include <string>
#include <vector>

/// What the window program was asked to do by its command line:
///   pairview [CHECK_FOLDER [SEARCH_FOLDER [MORE_FOLDERS...]]] | --help | --version
/// A file manager hands over every folder dropped on the launcher: beyond the first two they are
/// counted and left out, and the window says so.
struct StartArguments {
    enum class Action {
        Open,    ///< open the window, with the folders given filled in
        Help,    ///< print the usage on stdout and exit 0
        Version, ///< print the version on stdout and exit 0
        Invalid, ///< print `error` on stderr and exit 2
    };
    Action action = Action::Open;
    std::string checkFolder;  ///< absolute; empty when not given
    std::string searchFolder; ///< absolute; empty when not given
    int foldersLeftOut = 0;   ///< folders given after the first two, which are not used
    std::string error;        ///< why the arguments are invalid
};

/// Reads the arguments after the program name. Relative folders are made absolute against
/// `currentFolder` (without following symlinks); "--" ends the options.
StartArguments ParseStartArguments(const std::vector<std::string>& arguments,
                                   const std::string& currentFolder);

/// The text of `pairview --help`, naming the settings file in use.
std::string StartHelpText(const std::string& settingsPath);

/// The exit status of invalid arguments.
inline constexpr int kInvalidArgumentsExit = 2;
