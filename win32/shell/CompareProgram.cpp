/*
 * Turns one settings value into a program path plus its leftover arguments, and launches that
 * program on two files. ConfiguredCompareProgram parses the value at its first call and hands out
 * the same result from then on; StartCompareProgram builds a command line from such a result and
 * adds the two paths. An empty program path means that nothing usable was found, and starting it
 * returns false.
 */
#include "CompareProgram.h"

// The system's headers come first: the settings store drops their GetProfileString macro.
#include <windows.h>

#include <shellapi.h>

#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "settings/platform/windows/WideText.h"

namespace {

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring Trimmed(const std::wstring& text) {
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// The text after the command line's first word, as written.
std::wstring AfterFirstWord(const std::wstring& text) {
    // Blanks inside quotes do not end the word: for "C:\My Tools\cmp.exe" /s the scan stops at the
    // blank after the closing quote and leaves /s.
    std::size_t at = 0;
    bool quoted = false;
    for (; at < text.size(); ++at) {
        if (text[at] == L'"')
            quoted = !quoted;
        else if (!quoted && (text[at] == L' ' || text[at] == L'\t'))
            break;
    }
    return Trimmed(text.substr(at));
}

std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

} // namespace

CompareProgram CompareProgramFromRunValue(const std::wstring& runValue) {
    CompareProgram found;
    const std::wstring value = Trimmed(runValue);
    // Given an empty string, CommandLineToArgvW returns the path of the running program, which
    // would then pass as the comparison program.
    if (value.empty())
        return found;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(value.c_str(), &count);
    if (words != nullptr && count > 0 && IsFile(words[0])) {
        found.program = words[0];
        found.words = AfterFirstWord(value);
    } else if (IsFile(value)) {
        found.program = value;
    }
    if (words != nullptr)
        LocalFree(words);
    return found;
}

const CompareProgram& ConfiguredCompareProgram() {
    static const CompareProgram s_program = CompareProgramFromRunValue(
        WideText(GetProfileString(Ini::CompareTool::kSection, Ini::CompareTool::kRun, "")));
    return s_program;
}

bool StartCompareProgram(const CompareProgram& program, const std::string& left,
                         const std::string& right) {
    if (program.program.empty())
        return false;
    std::wstring command = Quoted(program.program);
    if (!program.words.empty())
        command += L" " + program.words;
    command += L" " + Quoted(WideText(left)) + L" " + Quoted(WideText(right));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer; the
    // separate program path spares the system from working out where the name ends.
    if (!CreateProcessW(program.program.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process))
        return false;
    // The program is not watched.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
