#pragma once

// The fixture of the Win32 lists' tests under wine: a window holding two real result lists, a
// temporary tree of real files, a message loop that gives the lists their keys as the program
// does, and an answerer that reads and closes the message boxes and the shell's questions.

#include "engine/FileRecord.h"
#include "win32/lists/FileListView.h"

#include <windows.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A top-level window with two result lists side by side; the lists' notifications reach them.
class ListHost {
public:
    ListHost();
    ~ListHost();
    ListHost(const ListHost&) = delete;
    ListHost& operator=(const ListHost&) = delete;

    HWND hwnd = nullptr;
    CFileListView lists[2];

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

/// A temporary folder of real files, removed with everything in it at the end.
class TempTree {
public:
    /// A new folder below PV_TEST_ROOT (or the temporary folder), named after `name`.
    explicit TempTree(const std::string& name);
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    /// The folder, UTF-8, ending with a backslash.
    const std::string& Root() const { return m_root; }
    /// Creates the file `relative` (UTF-8, '\\' between names) holding `content`, and its folders.
    void File(const std::string& relative, const std::string& content);
    /// The content of `relative`; empty and `exists` false when there is no such file.
    std::string Read(const std::string& relative, bool* exists = nullptr) const;
    /// Whether `relative` exists.
    bool Exists(const std::string& relative) const;
    /// The record of `relative` as a run reports it (folder relative to the root).
    FileRecord Record(const std::string& relative) const;

private:
    std::string m_root;
};

/// Reads and answers the message boxes and shell questions that the user interface thread
/// shows: each box seen is recorded with its texts and closed with the next queued answer
/// (IDOK when none is queued).
class BoxAnswerer {
public:
    BoxAnswerer();
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    /// Queues the answer to the next box (IDYES, IDNO, IDOK, IDCANCEL).
    void Answer(int id);
    /// The texts of every box seen so far, each as its caption and static texts joined by '\n'.
    std::vector<std::wstring> Seen();

private:
    void Run();

    DWORD m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::deque<int> m_answers;
    std::vector<std::wstring> m_seen;
    std::vector<HWND> m_answered;
    std::thread m_worker;
};

/// Runs the program's message loop (the lists' keys first) until `done` holds, or a generous
/// bound passes; true when `done` held.
bool PumpUntil(ListHost& host, const std::function<bool()>& done);
/// Runs the message loop until no message is left.
void PumpPending(ListHost& host);
/// Makes `host` the foreground window with the keyboard focus on `list`, as keys need it; true
/// when it is.
bool FocusList(ListHost& host, const CFileListView& list);
/// Presses and releases `key` with the keys `modifiers` held (real keyboard input to the
/// foreground window).
void PressKey(WORD key, std::vector<WORD> modifiers = {});
/// The names of a list's items, in their order.
std::vector<std::string> ItemNames(const CFileListView& list);
/// `text` (UTF-8) as UTF-16.
std::wstring Wide(const std::string& text);
