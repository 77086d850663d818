#pragma once

#include <windows.h>

// An input history kept in a drop-down combo box and in the settings file: the entries in the
// order of the list, the top one first, and the position of the one selected. Only the first
// ten entries are stored.

/// Entries a history stores.
inline constexpr int kHistorySize = 10;

/// Fills `combo` from the entries stored under `prefix` in `section` ("<prefix>Item0" ... and
/// "<prefix>Selected"); leaves it as it is when no history is stored (Selected missing or -2
/// and less). Empty entries are skipped; a selection that is -1 or beyond the list leaves the
/// field empty.
void LoadComboHistory(HWND combo, const char* section, const char* prefix);
/// Stores the first ten entries of `combo` and the position of its selection (-1 for none).
void SaveComboHistory(HWND combo, const char* section, const char* prefix);
/// Enters the text of `combo`'s field into its history: a text not in the list (compared
/// without regard to case) goes to the top, a known one is selected where it is, with its
/// stored letter case; nothing for an empty text. The field's text is left unselected.
void CommitComboText(HWND combo);
