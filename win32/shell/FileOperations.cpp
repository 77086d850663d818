/*
 * Deletes, opens and links files through the shell, and renames, deletes whole trees and checks
 * existence straight through the file system calls. The shell functions pass plain wide paths and
 * compare their length with kShellPathLimit first; the others convert with WidePath and skip that
 * check. DeleteTreeForGood and CreateShortcuts carry on after a failure and report the first
 * error, which SystemErrorText can turn into words when it is a system code. Creating shortcuts
 * needs COM initialised on the calling thread.
 */
#include "FileOperations.h"

#include "settings/platform/windows/WideText.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

namespace {

// The paths as SHFileOperationW takes them: each followed by a NUL, then one more NUL.
std::wstring SourceBuffer(const std::vector<std::string>& paths) {
    // Two paths C:\a and C:\b become C:\a NUL C:\b NUL NUL; the double NUL tells the shell where
    // the list ends.
    std::wstring buffer;
    for (const std::string& path : paths) {
        buffer += WideText(path);
        buffer.push_back(L'\0');
    }
    buffer.push_back(L'\0');
    return buffer;
}

bool Exists(const std::wstring& widePath) {
    return GetFileAttributesW(widePath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The shortcut's name for `path` that nothing has yet: "<name> - ярлык.lnk", then " (2)" on.
std::wstring FreeShortcutPath(const std::wstring& path) {
    std::wstring base = path;
    while (base.size() > 3 && base.back() == L'\\')
        base.pop_back();
    const std::wstring stem = base + L" - ярлык";
    for (int number = 1;; ++number) {
        const std::wstring candidate =
            stem + (number == 1 ? std::wstring() : L" (" + std::to_wstring(number) + L")") +
            L".lnk";
        if (!Exists(WidePath(Utf8Text(candidate))))
            return candidate;
    }
}

HRESULT CreateShortcut(const std::wstring& target, const std::wstring& link) {
    IShellLinkW* shellLink = nullptr;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, reinterpret_cast<void**>(&shellLink));
    if (FAILED(result))
        return result;
    shellLink->SetPath(target.c_str());
    IPersistFile* file = nullptr;
    result = shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    // Save writes the link file. The two interfaces hold separate references, so each is released
    // on its own, also after a failed save.
    if (SUCCEEDED(result)) {
        result = file->Save(link.c_str(), TRUE);
        file->Release();
    }
    shellLink->Release();
    return result;
}

// ShellExecuteExW with `verb` on `file`: 0 when it ran, else the system's error code.
DWORD ExecuteVerb(HWND owner, const wchar_t* verb, const std::wstring& file) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // The program tells the user itself; the shell's own box would come second.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpVerb = verb;
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info))
        return 0;
    const DWORD code = GetLastError();
    // A failed call that left no error code must not come back as 0, which OpenWithShell reads as
    // success.
    return code != 0 ? code : ERROR_NO_ASSOCIATION;
}

// Deletes `path` (a \\?\ path) and, for a folder, all it holds; the first error's code.
DWORD DeleteWide(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError();
    // A read-only entry refuses deletion until the flag is cleared.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(path.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    // A link to a folder goes itself; what it points to stays.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return DeleteFileW(path.c_str()) ? 0 : GetLastError();
    // Keeps the cause and not its consequence: when a locked file stays behind, its own code is
    // returned, not the "directory not empty" that RemoveDirectoryW reports afterwards.
    DWORD first = 0;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        WIN32_FIND_DATAW entry{};
        HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = entry.cFileName;
                // In this loop continue jumps to the condition, so FindNextFileW still moves on
                // past these two entries.
                if (name == L"." || name == L"..")
                    continue;
                const DWORD code = DeleteWide(path + L"\\" + name);
                if (first == 0)
                    first = code;
            } while (FindNextFileW(find, &entry));
            // An open search handle can keep the folder in use, so it is closed before
            // RemoveDirectoryW.
            FindClose(find);
        }
    }
    if (!RemoveDirectoryW(path.c_str()) && first == 0)
        first = GetLastError();
    return first;
}

} // namespace

DWORD DeleteTreeForGood(const std::string& path) {
    return DeleteWide(WidePath(path));
}

bool IsTooLongForShell(const std::string& path) {
    // Counted on the converted text, not on UTF-8 bytes: MAX_PATH is 260, so 259 units still pass
    // and 260 do not.
    return WideText(path).size() > kShellPathLimit;
}

ShellDeleteOutcome ShellDeleteFiles(HWND owner, const std::vector<std::string>& paths,
                                    bool toRecycleBin) {
    ShellDeleteOutcome outcome;
    std::vector<std::string> taken;
    for (const std::string& path : paths)
        (IsTooLongForShell(path) ? outcome.tooLong : taken).push_back(path);
    // When every path is too long, result is 0 and aborted is false though nothing was deleted, so
    // a caller has to look at tooLong as well.
    if (taken.empty())
        return outcome;
    // pFrom only points into this string, which must live until SHFileOperationW returns.
    const std::wstring source = SourceBuffer(taken);
    SHFILEOPSTRUCTW operation{};
    operation.hwnd = owner;
    operation.wFunc = FO_DELETE;
    operation.pFrom = source.c_str();
    operation.fFlags = toRecycleBin ? FOF_ALLOWUNDO : 0;
    outcome.result = SHFileOperationW(&operation);
    outcome.aborted = operation.fAnyOperationsAborted != FALSE;
    return outcome;
}

RenameOutcome RenameNoReplace(const std::string& from, const std::string& to, DWORD* error) {
    // Without MOVEFILE_REPLACE_EXISTING the system refuses a target that exists, unless it is
    // the same file under another letter case.
    if (MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), 0))
        return RenameOutcome::Renamed;
    // Read at once, since later system calls may overwrite it. On success *error is not written
    // and keeps the caller's value.
    const DWORD code = GetLastError();
    if (error != nullptr)
        *error = code;
    return code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS ? RenameOutcome::Taken
                                                                     : RenameOutcome::Failed;
}

DWORD OpenWithShell(HWND owner, const std::string& path) {
    if (IsTooLongForShell(path))
        return ERROR_FILENAME_EXCED_RANGE;
    const std::wstring file = WideText(path);
    // Only a missing association leads to the second verb. If that fails too, the first code is
    // returned, so the caller still sees ERROR_NO_ASSOCIATION.
    DWORD code = ExecuteVerb(owner, L"open", file);
    // A type without a program: the shell's own choice of one ("Open with").
    if (code == ERROR_NO_ASSOCIATION && ExecuteVerb(owner, L"openas", file) == 0)
        return 0;
    return code;
}

HRESULT CreateShortcuts(const std::vector<std::string>& paths, std::vector<std::string>* made) {
    HRESULT first = S_OK;
    for (const std::string& path : paths) {
        const std::wstring target = WideText(path);
        // The name is looked for after the previous shortcut was saved, so one path given twice
        // gets two different names, the second with a higher number.
        const std::wstring link = FreeShortcutPath(target);
        // The suffix adds 12 units when it has no number: a target of 247 units gives a link of
        // 259, which passes, and one of 248 is refused. The loop then goes on with the next path.
        const HRESULT result = link.size() > kShellPathLimit
                                   ? HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE)
                                   : CreateShortcut(target, link);
        if (SUCCEEDED(result) && made != nullptr)
            made->push_back(Utf8Text(link));
        if (FAILED(result) && SUCCEEDED(first))
            first = result;
    }
    return first;
}

std::wstring SystemErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    // The system allocates the text and stores its address in buffer, hence the cast here and
    // LocalFree below. Placeholders such as %1 stay as they are, because no arguments are passed
    // for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length)
                                                        : L"ошибка " + std::to_wstring(code);
    if (buffer != nullptr)
        LocalFree(buffer);
    // System messages usually end in a stop and a line break: "Access is denied." with CR and LF
    // becomes "Access is denied", ready to stand inside a longer sentence.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    return text;
}

bool PathStillExists(const std::string& path) {
    if (GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    // Only these two codes count as proof that the path is gone; a refusal such as
    // ERROR_ACCESS_DENIED gives true.
    const DWORD code = GetLastError();
    return code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND;
}
