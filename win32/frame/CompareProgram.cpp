#include "CompareProgram.h"

#include "settings/platform/windows/WideText.h"

#include <windows.h>

namespace {

bool IsFile(const std::string& path) {
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The value's first word: quoted, or up to the first space.
std::string FirstWord(const std::string& value) {
    if (!value.empty() && value.front() == '"') {
        const std::size_t close = value.find('"', 1);
        return value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    const std::size_t space = value.find(' ');
    return space == std::string::npos || space == 0 ? value : value.substr(0, space);
}

} // namespace

std::string FindCompareProgram(const std::string& runValue) {
    const std::string first = FirstWord(runValue);
    if (IsFile(first))
        return first;
    // A path with spaces written without quotes.
    return IsFile(runValue) ? runValue : std::string();
}

std::wstring QuoteArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped; others stay as they are.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Before the closing quote every backslash is doubled.
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

bool StartCompareProgram(const std::string& program, const std::string& left,
                         const std::string& right) {
    const std::wstring path = WideText(program);
    std::wstring command = QuoteArgument(WideText(program)) + L' ' + QuoteArgument(WideText(left)) +
                           L' ' + QuoteArgument(WideText(right));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    // The program is not watched: it lives on its own.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
