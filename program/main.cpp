/*
 * Parses the command line first and answers help, version and invalid arguments before any Qt
 * object exists, so these need no display. Only the Open action builds CPXApp, where InitInstance
 * must succeed before OpenStartFolders, which does nothing without a main window. The event loop's
 * result becomes the exit status.
 */
#include "program/PXApp.h"

#include "engine/platform/DescriptorLimit.h"
#include "program/StartArguments.h"
#include "settings/SettingsLocation.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef PAIRVIEW_VERSION
#define PAIRVIEW_VERSION "1.0.0"
#endif

namespace {

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Only ERANGE means the buffer was too small, so it grows from 4096 to 8192 and so on. Any
        // other failure gives an empty string, which ParseStartArguments rejects only if a folder
        // it uses is relative.
        if (errno != ERANGE)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string ExecutablePath() {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink writes no terminating NUL, so the length has to come from n.
    return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
}

} // namespace

int main(int argc, char** argv) {
    // Folders and files are opened relative to their parents: deep trees need descriptors.
    RaiseDescriptorLimit();
    // The program's own arguments are read here; Qt sees only the program's name.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const StartArguments start = ParseStartArguments(arguments, CurrentFolder());
    switch (start.action) {
    case StartArguments::Action::Help:
        std::fputs(StartHelpText(SettingsLocationForProgram(ExecutablePath()).profilePath).c_str(),
                   stdout);
        // Output is buffered, so a failed write may show only at the flush.
        return std::fflush(stdout) == 0 ? 0 : 1;
    case StartArguments::Action::Version:
        std::printf("pairview %s\n", PAIRVIEW_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case StartArguments::Action::Invalid:
        std::fprintf(stderr, "pairview: %s (see pairview --help)\n", start.error.c_str());
        return kInvalidArgumentsExit;
    case StartArguments::Action::Open:
        break;
    }
    // QApplication keeps a reference to this count, so it must outlive app.
    int qtArgc = argc > 0 ? 1 : 0;
    CPXApp app(qtArgc, argv);
    if (!app.InitInstance())
        return 1;
    app.OpenStartFolders(start.checkFolder, start.searchFolder, start.foldersLeftOut);
    return app.exec();
}
