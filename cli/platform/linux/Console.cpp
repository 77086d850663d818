/*
 * Passes argv on unchanged, leaves the streams alone and asks isatty about terminals.
 */
#include "cli/platform/Console.h"

#include <unistd.h>

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void PrepareStandardStreams() {}

bool IsTerminal(std::FILE* stream) {
    return ::isatty(fileno(stream)) == 1;
}
