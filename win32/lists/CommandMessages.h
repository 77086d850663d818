#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The few boxes of the file commands that the shell does not show itself; each has the main
// window's title as its caption.

/// Tells the user that a file command failed (exclamation icon, one OK button).
void ShowCommandError(HWND owner, const std::wstring& text);
/// Asks "Открыть N объектов?" ("Нет" the default) when `count` is above kOpenWithoutAsking;
/// true without a question for fewer.
bool ConfirmOpenMany(HWND owner, std::size_t count);
/// Asks, "Нет" the default, whether to delete `paths` for good, saying that it cannot be undone;
/// true on "Да".
bool ConfirmDeleteForGood(HWND owner, const std::vector<std::string>& paths);
/// `path` (UTF-8) in quotes, as the boxes name a file.
std::wstring QuotedPath(const std::string& path);
