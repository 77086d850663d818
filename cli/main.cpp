// pairview-cli: runs one folder comparison from the command line and prints the results.

#include "CliMain.h"
#include "platform/Console.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    PrepareStandardStreams();
    // The arguments as UTF-8 on every system (Windows passes the ANSI code page's in argv).
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());
    pointers.push_back(nullptr);
    return CliMain(static_cast<int>(arguments.size()), pointers.data());
}
