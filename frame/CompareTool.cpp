/*
 * Resolves the configured comparison command and, when it gives no program, explains why.
 * CompareCommandFromRunValue does the lookup; DiagnoseRunValue repeats that lookup first and looks
 * for a reason only when it fails, so the two agree on what counts as usable. Both take the search
 * path and current folder as parameters, and the "Now" variants fill these in from the process.
 * CompareToolProblemText turns the resulting diagnosis into words for the user.
 */
#include "CompareTool.h"

#include "CommandLine.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>

namespace {

// PATH as the exec functions take it when the environment has none.
std::string SearchPathOfEnvironment() {
    // A PATH that is set but empty is returned as it is and acts as a single empty entry, the
    // current folder.
    if (const char* path = std::getenv("PATH"))
        return path;
    const std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
    std::string path(size, '\0');
    if (size == 0 || ::confstr(_CS_PATH, path.data(), size) == 0)
        return "/bin:/usr/bin";
    // confstr counts the terminating null in its size, so the last character is dropped.
    path.resize(size - 1);
    return path;
}

std::string CurrentFolder() {
    std::error_code error;
    // The error_code overload does not throw when the current folder has been deleted; the result
    // is then empty, meaning not known.
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::string() : here.string();
}

std::string Absolute(const std::string& path, const std::string& currentFolder) {
    // `path` must not be empty, because front() is read at once; the callers check this or have
    // found a '/' in it.
    if (path.front() == '/' || currentFolder.empty())
        return path;
    return currentFolder + (currentFolder.back() == '/' ? "" : "/") + path;
}

// What stands at `path` instead of a program.
CompareToolDiagnosis DiagnosePath(const std::string& named, const std::string& path) {
    CompareToolDiagnosis diagnosis{named, CompareToolProblem::None, 0};
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        diagnosis.problem = CompareToolProblem::Missing;
        // errno must be read before another call can change it.
        diagnosis.error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        // Tested before the next branch, which would report a folder as NotExecutable since it is
        // not a regular file.
        diagnosis.problem = CompareToolProblem::Folder;
    } else if (!S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0) {
        diagnosis.problem = CompareToolProblem::NotExecutable;
    }
    return diagnosis;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// A bare name: the first entry of that name in the search path tells why it is no program.
CompareToolDiagnosis DiagnoseBareName(const std::string& name, std::string_view searchPath,
                                      const std::string& currentFolder) {
    // Walks the entries as FindProgram does but stops at the first one that merely exists. With
    // "/a:/b" and only a non-executable /b/cmp, the answer is NotExecutable and not
    // NotInSearchPath.
    for (std::size_t begin = 0;;) {
        const std::size_t colon = searchPath.find(':', begin);
        const std::string folder(
            searchPath.substr(begin, colon == std::string_view::npos ? colon : colon - begin));
        const std::string dir = folder.empty() ? currentFolder : Absolute(folder, currentFolder);
        if (!dir.empty() && Exists(dir + "/" + name))
            return DiagnosePath(name, dir + "/" + name);
        if (colon == std::string_view::npos)
            return {name, CompareToolProblem::NotInSearchPath, 0};
        begin = colon + 1;
    }
}

} // namespace

CompareToolDiagnosis DiagnoseRunValue(const std::string& runValue, std::string_view searchPath,
                                      const std::string& currentFolder) {
    // A usable value ends here with problem None; the steps below may assume that the lookup
    // failed.
    if (!CompareCommandFromRunValue(runValue, searchPath, currentFolder).program.empty())
        return {};
    const auto words = SplitCommandLine(runValue);
    if (!words)
        return {runValue, CompareToolProblem::Unparsed, 0};
    if (words->empty())
        return {runValue, CompareToolProblem::NotSet, 0};
    const std::string& first = words->front();
    // An unquoted path with spaces that exists as a whole is what the user meant.
    if (runValue.find('/') != std::string::npos && !currentFolder.empty() &&
        Exists(Absolute(runValue, currentFolder)))
        return DiagnosePath(runValue, Absolute(runValue, currentFolder));
    if (first.find('/') != std::string::npos) {
        // A relative path cannot be looked up without a current folder, so ENOENT is filled in
        // without a stat call.
        if (first.front() != '/' && currentFolder.empty())
            return {first, CompareToolProblem::Missing, ENOENT};
        return DiagnosePath(first, Absolute(first, currentFolder));
    }
    return DiagnoseBareName(first, searchPath, currentFolder);
}

std::string CompareToolProblemText(const CompareToolDiagnosis& diagnosis) {
    switch (diagnosis.problem) {
    case CompareToolProblem::None:
        return {};
    case CompareToolProblem::NotSet:
        return "программа не задана";
    case CompareToolProblem::Unparsed:
        return "строка запуска не разобрана: в ней незакрытая кавычка или обратная косая черта "
               "в конце";
    case CompareToolProblem::NotInSearchPath:
        return "программа с таким именем не найдена ни в одной из папок PATH";
    case CompareToolProblem::Missing:
        // stat needs search permission on the folders leading to a file, not on the file itself,
        // so EACCES points at a folder. Other errors share the "not found" text.
        return diagnosis.error == EACCES ? "нет доступа к одной из папок пути" : "файл не найден";
    case CompareToolProblem::Folder:
        return "это папка, а не программа";
    case CompareToolProblem::NotExecutable:
        return "файл не является исполняемой программой (нет права на выполнение)";
    }
    return {};
}

CompareCommand CompareCommandFromRunValue(const std::string& runValue, std::string_view searchPath,
                                          const std::string& currentFolder) {
    CompareCommand command;
    const auto words = SplitCommandLine(runValue);
    // The first word wins if it is executable. For an unquoted "/opt/My Tool/cmp" it is "/opt/My";
    // when that is no program, the whole value is tried below.
    if (words && !words->empty()) {
        command.program = FindProgram(words->front(), searchPath, currentFolder);
        if (!command.program.empty()) {
            command.words.assign(words->begin() + 1, words->end());
            return command;
        }
    }
    // Also reached when splitting failed, so a path with a lone apostrophe can still match. The
    // '/' test keeps a bare name with spaces from being searched for in the search path.
    if (runValue.find('/') != std::string::npos)
        command.program = FindProgram(runValue, searchPath, currentFolder);
    return command;
}

std::string ReadCompareRunValue() {
    return GetProfileString(Ini::CompareTool::kSection, Ini::CompareTool::kRun);
}

CompareCommand CompareCommandNow(const std::string& runValue) {
    // The environment and current folder are read on each call, so the result can change between
    // calls with the same value.
    return CompareCommandFromRunValue(runValue, SearchPathOfEnvironment(), CurrentFolder());
}

CompareToolDiagnosis DiagnoseRunValueNow(const std::string& runValue) {
    return DiagnoseRunValue(runValue, SearchPathOfEnvironment(), CurrentFolder());
}

CompareCommand ReadCompareCommand() {
    return CompareCommandNow(ReadCompareRunValue());
}
