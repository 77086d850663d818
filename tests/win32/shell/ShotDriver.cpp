// Drives pairview.exe for the pictures of the Windows window in docs/: starts it with a folder
// to check and a folder to search in, runs the comparison (Ctrl+Enter), selects two results of
// the left list and right-clicks them, so that the shell's context menu is shown; then opens
// the about box. At each of the two it creates a file in STATUS ("menu", "about") and waits for
// "release-menu", "release-about" there (a picture is taken meanwhile); then it closes all.
// Usage: pv_win32_shot_driver PAIRVIEW.EXE CHECK SEARCH STATUS

#include "win32/res/ResourceIds.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

// Bounds for a slow shared machine; they only keep a broken run from hanging.
constexpr DWORD kWaitMs = 120000;
constexpr DWORD kPollMs = 100;

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Touch(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

template <class Done> bool WaitFor(Done done) {
    for (DWORD waited = 0; waited < kWaitMs; waited += kPollMs) {
        if (done())
            return true;
        Sleep(kPollMs);
    }
    return false;
}

HWND FindTop(DWORD processId, const wchar_t* className, const wchar_t* title) {
    struct Search {
        DWORD processId;
        const wchar_t* className;
        const wchar_t* title;
        HWND found;
    } search{processId, className, title, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            wchar_t name[64] = {};
            GetClassNameW(hwnd, name, 64);
            wchar_t text[128] = {};
            GetWindowTextW(hwnd, text, 128);
            if (owner == s->processId && std::wstring(name) == s->className &&
                (s->title == nullptr || std::wstring(text) == s->title) && IsWindowVisible(hwnd)) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FirstList(HWND frame) {
    HWND found = nullptr;
    EnumChildWindows(
        frame,
        [](HWND hwnd, LPARAM data) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(hwnd, name, 64);
            if (std::wstring(name) == L"SysListView32") {
                *reinterpret_cast<HWND*>(data) = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The middle of item `index`'s label in screen coordinates (the rectangle read in the
// program's own memory).
POINT ItemPoint(HANDLE process, HWND list, int index) {
    RECT rect{};
    rect.left = LVIR_LABEL;
    void* remote = VirtualAllocEx(process, nullptr, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
    WriteProcessMemory(process, remote, &rect, sizeof rect, nullptr);
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    POINT point = {rect.left + 12, (rect.top + rect.bottom) / 2};
    ClientToScreen(list, &point);
    return point;
}

void Key(WORD code, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

void Click(POINT point, DWORD down, DWORD up) {
    SetCursorPos(point.x, point.y);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = down;
    inputs[1].mi.dwFlags = up;
    SendInput(2, inputs, sizeof(INPUT));
    Sleep(300);
}

int Fail(const char* what) {
    std::fprintf(stderr, "pv_win32_shot_driver: %s\n", what);
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5)
        return Fail("usage: PAIRVIEW.EXE CHECK SEARCH STATUS");
    const std::wstring status = std::wstring(argv[4]) + L"\\";
    std::wstring command =
        L"\"" + std::wstring(argv[1]) + L"\" \"" + argv[2] + L"\" \"" + argv[3] + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return Fail("cannot start the program");
    HWND frame = nullptr;
    if (!WaitFor([&] { return (frame = FindTop(process.dwProcessId, L"PairviewFrame", nullptr)); }))
        return Fail("no main window");
    HWND list = FirstList(frame);
    // Room for the lists' columns and the menu below them, once the run has shown them.
    MoveWindow(frame, 0, 0, 1000, 300, TRUE);
    SetForegroundWindow(frame);
    Sleep(500);
    Key(VK_CONTROL, false);
    Key(VK_RETURN, false);
    Key(VK_RETURN, true);
    Key(VK_CONTROL, true);
    const bool filled = WaitFor([&] {
        return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) >= 3 &&
               IsWindowEnabled(GetDlgItem(GetParent(list), IDC_START));
    });
    if (filled) {
        // The expanded window at a height that shows more of the lists.
        MoveWindow(frame, 0, 0, 1000, 640, TRUE);
        RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Sleep(1000);
        Click(ItemPoint(process.hProcess, list, 1), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
        Key(VK_CONTROL, false);
        Click(ItemPoint(process.hProcess, list, 2), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
        Key(VK_CONTROL, true);
        Click(ItemPoint(process.hProcess, list, 2), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
        if (WaitFor([] { return FindWindowW(L"#32768", nullptr) != nullptr; })) {
            Sleep(500);
            Touch(status + L"menu");
            WaitFor([&] { return Exists(status + L"release-menu"); });
        }
        Key(VK_ESCAPE, false);
        Key(VK_ESCAPE, true);
        Sleep(500);
        PostMessageW(frame, WM_COMMAND, ID_APP_ABOUT, 0);
        HWND about = nullptr;
        if (WaitFor([&] {
                return (about = FindTop(process.dwProcessId, L"#32770", L"О программе"));
            })) {
            Sleep(500);
            Touch(status + L"about");
            WaitFor([&] { return Exists(status + L"release-about"); });
            PostMessageW(about, WM_CLOSE, 0, 0);
        }
    }
    Sleep(300);
    PostMessageW(frame, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, kWaitMs);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return filled ? 0 : Fail("the run filled no list");
}
