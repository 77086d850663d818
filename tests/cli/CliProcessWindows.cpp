// Running pairview-cli.exe from the tests on Windows: CreateProcessW with stdout and stderr on
// files, stdin on NUL. Only RunCli and RunCliTo: the other ways to run it (setpriv, a
// pseudo-terminal, SIGINT) are Linux's.

#include "CliProcess.h"

#include <fstream>
#include <sstream>
#include <windows.h>

namespace {

std::wstring Wide(const std::string& text) {
    if (text.empty())
        return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

/// pairview-cli.exe of this build: in the folder above the tests' own.
std::wstring CliPath() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    path.resize(path.find_last_of(L"\\/"));
    path.resize(path.find_last_of(L"\\/") + 1);
    return path + L"pairview-cli.exe";
}

/// One argument as the C runtime splits a command line: in quotes, with the backslashes before
/// a quote doubled and the quote escaped.
std::wstring Quoted(const std::wstring& arg) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(2 * backslashes, L'\\');
    out.push_back(L'"');
    return out;
}

HANDLE Inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(Wide(path).c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

CliOutcome RunCli(const std::vector<std::string>& args, const std::string& scratch) {
    const std::string outPath = scratch + "\\stdout";
    CliOutcome outcome = RunCliTo(args, outPath, scratch);
    outcome.out = ReadFile(outPath);
    return outcome;
}

CliOutcome RunCliTo(const std::vector<std::string>& args, const std::string& outPath,
                    const std::string& scratch) {
    CliOutcome outcome;
    const std::string errPath = scratch + "\\stderr";
    const std::wstring program = CliPath();
    std::wstring command = Quoted(program);
    for (const std::string& arg : args)
        command += L" " + Quoted(Wide(arg));
    const HANDLE in = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = Inheritable(Wide(outPath), GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = Inheritable(Wide(errPath), GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process) != 0;
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (!started)
        return outcome;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code))
        outcome.status = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    outcome.err = ReadFile(errPath);
    return outcome;
}
