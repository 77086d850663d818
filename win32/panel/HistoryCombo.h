#pragma once

#include <windows.h>

#include <string>

// An input history kept in a drop-down combo box and in the settings file: up to ten entries,
// the latest on top, with the position of the one shown.

/// Entries a history keeps.
inline constexpr int kHistorySize = 10;

/// Fills `combo` from the entries stored under `prefix` in `section`; leaves it as it is when
/// no history is stored.
void LoadComboHistory(HWND combo, const char* section, const char* prefix);
/// Stores `combo`'s entries and the position of the one shown (-1 when its text is none of
/// them) under `prefix` in `section`.
void SaveComboHistory(HWND combo, const char* section, const char* prefix);
/// Moves `text` (UTF-16) to the top of `combo`'s list and shows it; nothing for an empty text.
void PutFirstInHistory(HWND combo, const std::wstring& text);
