#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CPXMainFrame;

/// A dialog box the watcher saw on the user interface thread: its caption and its texts (the
/// message of a message box, the title of a folder browser).
struct SeenDialog {
    std::wstring caption;
    std::vector<std::wstring> texts;
};

/// Watches the user interface thread for modal dialog boxes (message boxes, the folder browser)
/// while it lives, notes each one and closes it with its Cancel button, or OK when it has none,
/// as the user would. It runs on a thread of its own, since the modal loop keeps the user
/// interface thread inside the call that opened the box.
class CDialogWatcher {
public:
    /// Watches the calling thread's windows. With `choose`, a folder browser is made to select
    /// that folder (BFFM_SETSELECTIONW) and is closed with OK.
    explicit CDialogWatcher(std::wstring choose = {});
    ~CDialogWatcher();
    CDialogWatcher(const CDialogWatcher&) = delete;
    CDialogWatcher& operator=(const CDialogWatcher&) = delete;

    /// The dialogs seen so far, oldest first.
    std::vector<SeenDialog> Seen() const;

private:
    void Watch();
    void Choose(HWND browser) const;

    DWORD m_uiThread;
    std::wstring m_strChoose;
    std::atomic<bool> m_bStop{false};
    mutable std::mutex m_lock;
    std::vector<SeenDialog> m_seen;
    std::vector<HWND> m_closed;
    std::thread m_thread;
};

/// Dispatches the thread's waiting messages as the program's loop does (the frame's
/// accelerators and panel keys first) until `done` holds; false when it still does not after a
/// generous bound that only keeps a broken case from hanging the test run.
bool PumpUntil(CPXMainFrame& frame, const std::function<bool()>& done);
/// Dispatches the waiting messages once.
void PumpPending(CPXMainFrame& frame);

/// UTF-8 and UTF-16 of the tests' texts.
std::wstring Wide(const std::string& text);
std::string Narrow(const std::wstring& text);
