/*
 * Helps window tests that open modal dialogs or wait for the frame to finish some work.
 * CDialogWatcher starts its own thread, which polls the creating thread's windows, records each
 * new dialog box and posts it a button click, so the blocked call that opened the box can return.
 * The lists of seen and closed dialogs are shared between the two threads under one mutex.
 * PumpUntil runs the test thread's messages until a condition holds or a time bound passes, and
 * Wide and Narrow convert between UTF-8 and UTF-16.
 */
#include "WindowTestSupport.h"

#include "win32/frame/PXMainFrame.h"

#include <commctrl.h>
#include <shlobj.h>

namespace {

// Far longer than any case needs on a loaded machine; reached only when a case is broken.
constexpr ULONGLONG kPumpBoundMs = 120000;
constexpr DWORD kWatchPollMs = 20;
// Bounds a browser that never shows the folder asked for; the case then fails on its field.
constexpr int kChooseAttempts = 250;

// Text beyond 1023 characters is cut off, as the buffer also holds the terminator. For another
// thread's window in this process, the call waits until that thread answers.
std::wstring TextOf(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

} // namespace

CDialogWatcher::CDialogWatcher(std::wstring choose)
    : m_uiThread(GetCurrentThreadId()), m_strChoose(std::move(choose)) {
    // Started in the body, so every other member is initialised before Watch reads it.
    m_thread = std::thread([this] { Watch(); });
}

// The join waits for the current pass to finish, so Watch never outlives the members it uses.
CDialogWatcher::~CDialogWatcher() {
    m_bStop = true;
    m_thread.join();
}

std::vector<SeenDialog> CDialogWatcher::Seen() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_seen;
}

void CDialogWatcher::Watch() {
    while (!m_bStop) {
        std::vector<HWND> dialogs;
        EnumThreadWindows(
            m_uiThread,
            [](HWND window, LPARAM data) -> BOOL {
                wchar_t name[32] = {};
                GetClassNameW(window, name, 32);
                if (std::wstring(name) == L"#32770" && IsWindowVisible(window))
                    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&dialogs));
        for (HWND window : dialogs) {
            bool known = false;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                // A posted click may still be unhandled at the next pass, 20 ms later; without
                // this list the same box would be recorded twice.
                for (HWND closed : m_closed)
                    known = known || closed == window;
            }
            if (known)
                continue;
            // The texts are asked for without the lock: the user interface thread answers them
            // from the dialog's modal loop.
            SeenDialog seen{TextOf(window), {}};
            EnumChildWindows(
                window,
                [](HWND child, LPARAM texts) -> BOOL {
                    wchar_t kind[32] = {};
                    GetClassNameW(child, kind, 32);
                    if (std::wstring(kind) == L"Static" && !TextOf(child).empty())
                        reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(
                            TextOf(child));
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&seen.texts));
            {
                // Recorded before the click is posted, so the entry is already there when the call
                // that opened the box returns.
                std::lock_guard<std::mutex> lock(m_lock);
                m_seen.push_back(std::move(seen));
                m_closed.push_back(window);
            }
            int button = GetDlgItem(window, IDCANCEL) != nullptr ? IDCANCEL : IDOK;
            if (!m_strChoose.empty()) {
                // Comes before OK is posted, because OK accepts whatever is selected then. OK
                // follows even when Choose gives up.
                Choose(window);
                button = IDOK;
            }
            // Posted rather than sent, so the watcher does not block while the dialog handles the
            // click.
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
        }
        Sleep(kWatchPollMs);
    }
}

// Selects m_strChoose in a folder browser, asking again until its tree shows the folder
// selected: the browser may still be filling its tree when it first appears.
void CDialogWatcher::Choose(HWND browser) const {
    // "C:\data\left" gives "left"; without a backslash, npos + 1 wraps to 0 and the whole text is
    // kept.
    const std::wstring name = m_strChoose.substr(m_strChoose.find_last_of(L'\\') + 1);
    HWND tree = nullptr;
    EnumChildWindows(
        browser,
        [](HWND child, LPARAM found) -> BOOL {
            wchar_t kind[32] = {};
            GetClassNameW(child, kind, 32);
            if (std::wstring(kind) != WC_TREEVIEWW)
                return TRUE;
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&tree));
    // 250 attempts with 20 ms pauses give the browser about 5 seconds, plus the time its answers
    // take.
    for (int attempt = 0; attempt < kChooseAttempts; ++attempt) {
        SendMessageW(browser, BFFM_SETSELECTIONW, TRUE,
                     reinterpret_cast<LPARAM>(m_strChoose.c_str()));
        wchar_t text[MAX_PATH] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = TreeView_GetSelection(tree);
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        // Only the last path part is compared, since a tree item is labelled with its own folder
        // name.
        if (tree != nullptr && item.hItem != nullptr && TreeView_GetItem(tree, &item) &&
            name == text)
            return;
        Sleep(kWatchPollMs);
    }
}

void PumpPending(CPXMainFrame& frame) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message is removed and dropped, so pumping continues with what is still queued.
        if (message.message == WM_QUIT)
            continue;
        // A message the frame handles itself must not be dispatched again; a frame without a
        // window is not asked.
        if (frame.GetSafeHwnd() != nullptr && frame.TranslateFrameMessage(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool PumpUntil(CPXMainFrame& frame, const std::function<bool()>& done) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        PumpPending(frame);
        if (done())
            return true;
        if (GetTickCount64() - start > kPumpBoundMs)
            return false;
        // Wakes on new input or after 10 ms, so a condition changed without any message is still
        // noticed.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

std::wstring Wide(const std::string& text) {
    if (text.empty())
        return std::wstring();
    // The first call only measures: the two bytes of "é" give length 1. Passing the size
    // explicitly keeps a terminator out of the count.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

std::string Narrow(const std::wstring& text) {
    if (text.empty())
        return std::string();
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}
