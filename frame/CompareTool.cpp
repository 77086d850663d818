#include "CompareTool.h"

#include "CommandLine.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

// PATH as the exec functions take it when the environment has none.
std::string SearchPathOfEnvironment() {
    if (const char* path = std::getenv("PATH"))
        return path;
    const std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
    std::string path(size, '\0');
    if (size == 0 || ::confstr(_CS_PATH, path.data(), size) == 0)
        return "/bin:/usr/bin";
    path.resize(size - 1);
    return path;
}

} // namespace

CompareCommand CompareCommandFromRunValue(const std::string& runValue, std::string_view searchPath,
                                          const std::string& currentFolder) {
    CompareCommand command;
    const auto words = SplitCommandLine(runValue);
    if (words && !words->empty()) {
        command.program = FindProgram(words->front(), searchPath, currentFolder);
        if (!command.program.empty()) {
            command.words.assign(words->begin() + 1, words->end());
            return command;
        }
    }
    if (runValue.find('/') != std::string::npos)
        command.program = FindProgram(runValue, searchPath, currentFolder);
    return command;
}

CompareCommand ReadCompareCommand() {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    const std::string run = GetProfileString(Ini::CompareTool::kSection, Ini::CompareTool::kRun);
    return CompareCommandFromRunValue(run, SearchPathOfEnvironment(),
                                      error ? std::string() : here.string());
}
