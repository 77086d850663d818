// Drives pairview.exe through a run as its user would, for the pictures of the candidate panel
// and the folder view and for the benchmark of a large run: starts it with the folder to check
// and the folder to search in, waits for its main window, presses Ctrl+Enter (real key input
// to the foreground window) and waits until the results log ends with its closing line
// (reading only the log's end, so that a large log costs the program nothing), then
//   bench:  prints the seconds from the key press to the log's closing line, then "idle S",
//           the seconds until the window answers again after it, then "rows N", the rows
//           both lists show;
//   shots:  creates "ended" in STATUS and waits for "release1" there, selects the left list's
//           first item (Home, as a key sent to the list), creates "candidates" and waits for
//           "release2", opens "Вид → По папкам..." and creates "folders", waits for "release3";
// then closes the window and waits for the program to end.
// Usage: pv_win32_insight_driver bench|shots PAIRVIEW.EXE CHECK SEARCH LOG [STATUS]

#include "win32/res/ResourceIds.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

// Generous bounds for a slow shared machine; they only keep a broken run from hanging.
constexpr DWORD kWindowWaitMs = 60000;
constexpr DWORD kRunWaitMs = 1800000;
constexpr DWORD kPollMs = 50;
constexpr DWORD kStartRetryMs = 5000;
constexpr int kLeftListId = 2001;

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

// The result list of control number `id` (2001 the left one, 2002 the right one).
HWND FindList(HWND frame, int id) {
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        frame,
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (GetDlgCtrlID(hwnd) != s->id)
                return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The last bytes of the file; empty when it cannot be read (yet).
std::string ReadTail(const std::wstring& path, std::size_t count) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    LARGE_INTEGER from{};
    from.QuadPart = size.QuadPart > static_cast<LONGLONG>(count)
                        ? size.QuadPart - static_cast<LONGLONG>(count)
                        : 0;
    SetFilePointerEx(file, from, nullptr, FILE_BEGIN);
    std::string text(count, '\0');
    DWORD got = 0;
    if (!ReadFile(file, text.data(), static_cast<DWORD>(count), &got, nullptr))
        got = 0;
    text.resize(got);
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

// Creates `signal` in the status folder and waits for `release` there.
void Hold(const std::wstring& status, const wchar_t* signal, const wchar_t* release) {
    Touch(status + signal);
    for (DWORD waited = 0; !Exists(status + release) && waited < kRunWaitMs; waited += kPollMs)
        Sleep(kPollMs);
}

int Fail(const char* what) {
    std::fprintf(stderr, "pv_win32_insight_driver: %s\n", what);
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool shots = argc == 7 && std::wstring(argv[1]) == L"shots";
    const bool bench = argc == 6 && std::wstring(argv[1]) == L"bench";
    if (!shots && !bench)
        return Fail("usage: bench|shots PAIRVIEW.EXE CHECK SEARCH LOG [STATUS]");
    const std::wstring log = argv[5];
    const std::wstring status = shots ? std::wstring(argv[6]) + L"\\" : std::wstring();
    std::wstring command = Quoted(argv[2]) + L" " + Quoted(argv[3]) + L" " + Quoted(argv[4]);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[2], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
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
    // The keys go to the foreground window: make sure it is the frame; a press the window was
    // not ready for is repeated until the run has opened its log.
    LARGE_INTEGER frequency{};
    LARGE_INTEGER pressed{};
    QueryPerformanceFrequency(&frequency);
    bool started = false;
    for (DWORD waited = 0; !started && waited < kWindowWaitMs; waited += kStartRetryMs) {
        for (DWORD tried = 0; GetForegroundWindow() != frame && tried < kStartRetryMs;
             tried += kPollMs) {
            SetForegroundWindow(frame);
            Sleep(kPollMs);
        }
        QueryPerformanceCounter(&pressed);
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
    LARGE_INTEGER done{};
    for (DWORD waited = 0; !ended && waited < kRunWaitMs; waited += kPollMs) {
        const std::string tail = ReadTail(log, endLine.size());
        ended = tail == endLine;
        if (!ended)
            Sleep(kPollMs);
    }
    QueryPerformanceCounter(&done);
    if (ended && bench) {
        // The window answers again once it has handled the end of the run (the folder counts
        // and the candidate panel come after the log's last line).
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(frame, WM_NULL, 0, 0, SMTO_NORMAL, kWindowWaitMs, &answer);
        LARGE_INTEGER idle{};
        QueryPerformanceCounter(&idle);
        std::printf("%.3f\n", static_cast<double>(done.QuadPart - pressed.QuadPart) /
                                  static_cast<double>(frequency.QuadPart));
        std::printf("idle %.3f\n", static_cast<double>(idle.QuadPart - pressed.QuadPart) /
                                       static_cast<double>(frequency.QuadPart));
        // The rows both lists show once the run has ended: every result of the log.
        Sleep(500);
        const HWND left = FindList(frame, kLeftListId);
        const HWND right = FindList(frame, kLeftListId + 1);
        std::printf("rows %ld\n", static_cast<long>(SendMessageW(left, LVM_GETITEMCOUNT, 0, 0) +
                                                    SendMessageW(right, LVM_GETITEMCOUNT, 0, 0)));
    }
    if (ended && shots) {
        Hold(status, L"ended", L"release1");
        if (const HWND list = FindList(frame, kLeftListId); list != nullptr) {
            PostMessageW(list, WM_KEYDOWN, VK_HOME, 0);
            PostMessageW(list, WM_KEYUP, VK_HOME, 0);
        }
        Sleep(1000); // the panel waits for a quiet moment, then compares
        Hold(status, L"candidates", L"release2");
        PostMessageW(frame, WM_COMMAND, ID_VIEW_FOLDERS, 0);
        Sleep(1000);
        Hold(status, L"folders", L"release3");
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
    if (shots)
        Touch(status + L"ok");
    return 0;
}
