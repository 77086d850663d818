// Drives pairview.exe as its user would: starts it with the folder to check and the folder to
// search in, waits for its main window, presses Ctrl+Enter (real key input to the foreground
// window), waits until the results log holds the run's closing line, then closes the window
// and waits for the program to end. In the folder STATUS it creates "ended" once the run has
// ended and, when STATUS holds "hold", waits for "release" there before it closes the window
// (so that a picture of the window can be taken); it creates "ok" when all of that happened.
// Usage: pv_win32_run_driver PAIRVIEW.EXE CHECK SEARCH LOG STATUS

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Generous bounds for a slow shared machine; they only keep a broken run from hanging.
constexpr DWORD kWindowWaitMs = 60000;
constexpr DWORD kRunWaitMs = 120000;
constexpr DWORD kPollMs = 100;
constexpr DWORD kStartRetryMs = 5000;

std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

HWND FindFrame(DWORD processId) {
    struct Search {
        DWORD processId;
        HWND found;
    } search{processId, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            wchar_t name[64] = {};
            GetClassNameW(hwnd, name, 64);
            if (owner == s->processId && std::wstring(name) == L"PairviewFrame" &&
                IsWindowVisible(hwnd)) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The whole log file's bytes; empty when it cannot be read (yet).
std::string ReadAll(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    std::string text;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}

void PressCtrlEnter() {
    INPUT keys[4] = {};
    const WORD codes[4] = {VK_CONTROL, VK_RETURN, VK_RETURN, VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = codes[i];
        keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(4, keys, sizeof(INPUT));
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Touch(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

int Fail(const char* what) {
    std::fprintf(stderr, "pv_win32_run_driver: %s\n", what);
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 6)
        return Fail("usage: PAIRVIEW.EXE CHECK SEARCH LOG STATUS");
    const std::wstring log = argv[4];
    const std::wstring status = std::wstring(argv[5]) + L"\\";
    std::wstring command = Quoted(argv[1]) + L" " + Quoted(argv[2]) + L" " + Quoted(argv[3]);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return Fail("cannot start the program");
    WaitForInputIdle(process.hProcess, kWindowWaitMs);
    HWND frame = nullptr;
    for (DWORD waited = 0; frame == nullptr && waited < kWindowWaitMs; waited += kPollMs) {
        frame = FindFrame(process.dwProcessId);
        if (frame == nullptr)
            Sleep(kPollMs);
    }
    if (frame == nullptr)
        return Fail("no main window");
    // The keys go to the foreground window: make sure it is the frame. A press that arrives
    // while the window is not yet ready for it is repeated until the run has opened its log
    // (the log of each case is new, so a second run cannot pass for the first).
    bool started = false;
    for (DWORD waited = 0; !started && waited < kWindowWaitMs; waited += kStartRetryMs) {
        for (DWORD tried = 0; GetForegroundWindow() != frame && tried < kStartRetryMs;
             tried += kPollMs) {
            SetForegroundWindow(frame);
            Sleep(kPollMs);
        }
        PressCtrlEnter();
        for (DWORD tried = 0; !started && tried < kStartRetryMs; tried += kPollMs) {
            started = Exists(log);
            if (!started)
                Sleep(kPollMs);
        }
    }
    if (!started) {
        PostMessageW(frame, WM_CLOSE, 0, 0);
        return Fail("Ctrl+Enter started no run");
    }
    // The log's closing line, in the code page the program writes.
    const wchar_t* closing = L"\u041a\u043e\u043d\u0435\u0446 "
                             L"\u0441\u0440\u0430\u0432\u043d\u0435\u043d\u0438\u044f\r\n";
    char ansi[64] = {};
    const int ansiLength =
        WideCharToMultiByte(CP_ACP, 0, closing, -1, ansi, sizeof ansi, nullptr, nullptr);
    const std::string endLine(ansi, ansiLength > 0 ? static_cast<std::size_t>(ansiLength - 1) : 0);
    bool ended = false;
    for (DWORD waited = 0; !ended && waited < kRunWaitMs; waited += kPollMs) {
        const std::string text = ReadAll(log);
        ended = text.size() >= endLine.size() &&
                text.compare(text.size() - endLine.size(), endLine.size(), endLine) == 0;
        if (!ended)
            Sleep(kPollMs);
    }
    if (ended) {
        Touch(status + L"ended");
        if (Exists(status + L"hold")) {
            for (DWORD waited = 0; !Exists(status + L"release") && waited < kRunWaitMs;
                 waited += kPollMs)
                Sleep(kPollMs);
        }
    }
    PostMessageW(frame, WM_CLOSE, 0, 0);
    const bool closed = WaitForSingleObject(process.hProcess, kWindowWaitMs) == WAIT_OBJECT_0;
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!ended)
        return Fail("the log has no closing line");
    if (!closed || code != 0)
        return Fail("the program did not end cleanly");
    Touch(status + L"ok");
    return 0;
}
