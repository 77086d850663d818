/*
 * Holds two real list controls in a window, feeds them messages and keyboard input, and builds and
 * deletes the files they are tested on. ListHost, PumpUntil, PumpPending and FocusList work on the
 * thread that owns the window, and keys from PressKey take effect only once that thread handles
 * its messages. The usual order is therefore focus, press, pump. BoxAnswerer works from a second
 * thread, because a modal box keeps the first one inside its own loop; the two share the answers
 * and recorded texts under one mutex.
 */
#include "ShellTestSupport.h"

#include "settings/platform/windows/WideText.h"
#include "win32/lists/ListCommands.h"

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr wchar_t kHostClass[] = L"PvListTestHost";
// Only keeps a broken case from hanging; no case depends on it.
constexpr auto kPumpBound = std::chrono::seconds(60);

// For a window of this process the text is fetched by sending it a message, so a call from another
// thread returns only when the owning thread handles messages. At most 2047 characters come back.
std::wstring TextOf(HWND hwnd) {
    wchar_t text[2048] = {};
    GetWindowTextW(hwnd, text, 2048);
    return text;
}

// Works depth first, since RemoveDirectoryW takes only an empty folder. A file that could not be
// deleted shows up as a false result for its folder.
bool RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // Following these two entries would recurse into the folder itself and into its
            // parent, outside the tree.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = path + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(find, &entry));
        // Closed before the removal below, because an open search handle can keep the folder in
        // use.
        FindClose(find);
    }
    return RemoveDirectoryW(path.c_str()) != FALSE;
}

} // namespace

std::wstring Wide(const std::string& text) {
    return WideText(text);
}

namespace {

// The fixture's own calls take paths of any length.
std::wstring Long(const std::string& path) {
    return WidePath(path);
}

} // namespace

ListHost::ListHost() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &ListHost::WndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kHostClass;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, kHostClass, L"Сравнение папок на совпадение",
                           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1000, 600, nullptr, nullptr,
                           GetModuleHandleW(nullptr), this);
    // Without its window no case can mean anything: stop here rather than walk a list that
    // answers nothing.
    if (hwnd == nullptr) {
        std::fprintf(stderr, "ListHost: no window (error %lu)\n", GetLastError());
        std::abort();
    }
    // The left list spans x 10 to 490 and the right one 500 to 980, with control ids 2001 and
    // 2002.
    for (int side = 0; side < 2; ++side) {
        lists[side].Create(hwnd, 2001 + side);
        MoveWindow(lists[side].GetSafeHwnd(), 10 + side * 490, 10, 480, 540, TRUE);
        ShowWindow(lists[side].GetSafeHwnd(), SW_SHOW);
    }
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    UpdateWindow(hwnd);
}

ListHost::~ListHost() {
    // The window goes first: a class with a living window cannot be unregistered, and `lists`
    // still exists here for notifications sent during destruction.
    DestroyWindow(hwnd);
    UnregisterClassW(kHostClass, GetModuleHandleW(nullptr));
}

LRESULT CALLBACK ListHost::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The constructor's `this` arrives as the creation parameter and is stored with the window.
    // Messages that come earlier find a null pointer, hence the check below.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(
                              reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<ListHost*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NOTIFY && self != nullptr) {
        LRESULT result = 0;
        for (CFileListView& list : self->lists) {
            if (list.OnNotify(reinterpret_cast<const NMHDR*>(lParam), result))
                return result;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TempTree::TempTree(const std::string& name) {
    wchar_t base[MAX_PATH] = {};
    // A result of 0 means the variable is missing or empty; both fall back to the temporary
    // folder.
    if (GetEnvironmentVariableW(L"PV_TEST_ROOT", base, MAX_PATH) == 0)
        GetTempPathW(MAX_PATH, base);
    std::wstring root = base;
    if (!root.empty() && root.back() != L'\\')
        root.push_back(L'\\');
    root += Wide(name) + L"-" + std::to_wstring(GetTickCount64());
    CreateDirectoryW(root.c_str(), nullptr);
    m_root = Utf8Text(root) + "\\";
}

TempTree::~TempTree() {
    std::wstring root = Long(m_root);
    // RemoveTree puts its own backslash before each name, so the one ending m_root is dropped.
    root.pop_back();
    RemoveTree(root);
}

void TempTree::File(const std::string& relative, const std::string& content) {
    const std::wstring path = Long(m_root + relative);
    // The search starts behind the root, so only folders below it are made, parents first:
    // "a\b\c.txt" creates "a", then "a\b". A folder that already exists just makes the call fail,
    // which is harmless.
    for (std::size_t at = path.find(L'\\', Long(m_root).size()); at != std::wstring::npos;
         at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
}

std::string TempTree::Read(const std::string& relative, bool* exists) const {
    HANDLE file = CreateFileW(Long(m_root + relative).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Tells whether the file could be opened for reading, so a folder counts as absent here
    // although Exists reports it.
    if (exists != nullptr)
        *exists = file != INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    // One read of at most 65536 bytes; the string is then cut to the bytes received.
    std::string content(65536, '\0');
    DWORD got = 0;
    ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &got, nullptr);
    CloseHandle(file);
    content.resize(got);
    return content;
}

bool TempTree::Exists(const std::string& relative) const {
    return GetFileAttributesW(Long(m_root + relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

FileRecord TempTree::Record(const std::string& relative) const {
    FileRecord record;
    // "a\b\c.txt" gives the name "c.txt" and the folder "a\b\"; a plain "c.txt" gives an empty
    // folder.
    const std::size_t slash = relative.rfind('\\');
    record.name = slash == std::string::npos ? relative : relative.substr(slash + 1);
    record.folder = slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(Long(m_root + relative).c_str(), GetFileExInfoStandard, &data)) {
        // Widened before the shift, which would otherwise lose the high half: high 1 and low 5
        // give 4294967301.
        record.size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        record.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
    }
    // A fixed time instead of the file's own, so records do not differ from run to run.
    record.modified = 1700000000;
    return record;
}

// Must be constructed on the thread that will show the boxes, as its id is what Run watches.
// m_worker is declared last, so the other members are ready when the thread starts.
BoxAnswerer::BoxAnswerer() : m_thread(GetCurrentThreadId()), m_worker([this] { Run(); }) {}

BoxAnswerer::~BoxAnswerer() {
    m_stop = true;
    m_worker.join();
}

void BoxAnswerer::Answer(int id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.push_back(id);
}

std::vector<std::wstring> BoxAnswerer::Seen() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seen;
}

void BoxAnswerer::Run() {
    while (!m_stop) {
        Sleep(50);
        struct Found {
            HWND box = nullptr;
        } found;
        EnumThreadWindows(
            m_thread,
            [](HWND hwnd, LPARAM data) -> BOOL {
                wchar_t name[16] = {};
                GetClassNameW(hwnd, name, 16);
                // "#32770" is the system's dialog class. Returning FALSE ends the enumeration at
                // the first visible match.
                if (std::wstring(name) == L"#32770" && IsWindowVisible(hwnd)) {
                    reinterpret_cast<Found*>(data)->box = hwnd;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        if (found.box == nullptr)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        bool answered = false;
        // The click is only posted, so the next poll may find the same box still open; without
        // this check it would be recorded twice and use up another answer.
        for (HWND hwnd : m_answered)
            answered = answered || hwnd == found.box;
        if (answered)
            continue;
        std::wstring texts = TextOf(found.box);
        EnumChildWindows(
            found.box,
            [](HWND child, LPARAM data) -> BOOL {
                wchar_t name[16] = {};
                GetClassNameW(child, name, 16);
                const std::wstring text = TextOf(child);
                if (std::wstring(name) == L"Static" && !text.empty())
                    *reinterpret_cast<std::wstring*>(data) += L"\n" + text;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&texts));
        m_seen.push_back(texts);
        int answer = IDOK;
        // With IDNO and IDYES queued, the first box gets No, the second Yes and a third OK.
        if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
        }
        // A box without the asked-for button (a message with only OK) takes its own.
        HWND button = GetDlgItem(found.box, answer);
        if (button == nullptr)
            answer = GetDlgItem(found.box, IDOK) != nullptr ? IDOK : IDCANCEL;
        m_answered.push_back(found.box);
        // Posted, not sent: sending would hold this thread and m_mutex until the box's handler had
        // finished.
        PostMessageW(found.box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(found.box, answer)));
    }
}

bool PumpUntil(ListHost& host, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + kPumpBound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        // Wakes for new messages, or after 20 ms so that `done` is checked again when another
        // thread changed its outcome without a message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // True means the lists used the message as a key of theirs, so it must not be
            // dispatched as well.
            if (PreTranslateListMessage(host.lists, message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

void PumpPending(ListHost& host) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (PreTranslateListMessage(host.lists, message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool FocusList(ListHost& host, const CFileListView& list) {
    // Asked again on each turn, because the system may refuse or delay a change of foreground
    // window.
    return PumpUntil(host, [&] {
        if (GetForegroundWindow() != host.hwnd)
            SetForegroundWindow(host.hwnd);
        if (GetFocus() != list.GetSafeHwnd())
            SetFocus(list.GetSafeHwnd());
        return GetForegroundWindow() == host.hwnd && GetFocus() == list.GetSafeHwnd();
    });
}

// Modifiers are released in reverse order: Ctrl and Shift with A gives Ctrl down, Shift down, A
// down, A up, Shift up, Ctrl up. One SendInput call keeps other input from mixing in.
void PressKey(WORD key, std::vector<WORD> modifiers) {
    std::vector<INPUT> keys;
    auto add = [&keys](WORD code, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        keys.push_back(input);
    };
    for (WORD modifier : modifiers)
        add(modifier, false);
    add(key, false);
    add(key, true);
    for (auto at = modifiers.rbegin(); at != modifiers.rend(); ++at)
        add(*at, true);
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

std::vector<std::string> ItemNames(const CFileListView& list) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.GetItemCount(); ++i)
        names.push_back(list.RecordAt(i).name);
    return names;
}
