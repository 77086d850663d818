// The window program's start-up: the settings file beside the executable, the common
// controls, OLE for the shell, the time locale, then the main frame and its message loop.

#include "PXMainFrame.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsLocation.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"

#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

std::wstring ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// `argument` as a full path (a relative folder is taken from the current folder), UTF-8.
std::string FullFolder(const wchar_t* argument) {
    const DWORD needed = GetFullPathNameW(argument, 0, nullptr, nullptr);
    if (needed == 0)
        return Utf8Text(argument);
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(argument, needed, full.data(), nullptr);
    full.resize(length);
    return Utf8Text(full);
}

// The folders given on the command line: the folder to check, then the folder to search in.
std::vector<std::string> FolderArguments() {
    std::vector<std::string> folders;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr)
        return folders;
    for (int i = 1; i < count && folders.size() < 2; ++i)
        folders.push_back(FullFolder(words[i]));
    LocalFree(words);
    return folders;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX),
                                           ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // The shell's clipboard verbs need OLE on this thread.
    const HRESULT ole = OleInitialize(nullptr);
    // The time locale of the log's and the lists' date texts (string 207).
    if (const std::string locale = LoadResourceUtf8(IDS_TIME_LOCALE); !locale.empty())
        std::setlocale(LC_TIME, locale.c_str());
    // Beside the program when its folder is writable (a portable copy), else the user's folder.
    const SettingsLocation location = SettingsLocationForProgram(Utf8Text(ProgramPath()));
    PrepareSettingsLocation(location);
    SetProfileFileName(location.profilePath);
    SetDefaultResultsLogPath(location.resultsLogPath);
    RemoveLeftoverProfileCopies();

    const std::vector<std::string> folders = FolderArguments();
    int exitCode = 1;
    {
        CPXMainFrame frame;
        // The show command the process was started with is not used: the saved placement
        // decides between restored and maximized.
        if (frame.Create(folders.size() > 0 ? folders[0] : std::string(),
                         folders.size() > 1 ? folders[1] : std::string())) {
            MSG message{};
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                if (frame.TranslateFrameMessage(message))
                    continue;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            exitCode = static_cast<int>(message.wParam);
        }
    }
    if (SUCCEEDED(ole))
        OleUninitialize();
    return exitCode;
}
