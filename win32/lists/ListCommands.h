#pragma once

#include "FileListView.h"

#include <windows.h>

// The main window's commands that act on the two result lists (file, edit, view, sort and
// arrange commands), their enabling and marks, and the lists' keys; the frame calls these from
// its message handling.

/// Carries out command `id` when it is one of the lists' commands and enabled (`shown`: the
/// lists are visible); true when `id` is one of them, enabled or not.
bool RouteListCommand(CFileListView (&lists)[2], UINT id, bool shown);
/// Sets the enabling and the marks of the lists' commands in `menu` (the frame's menu).
void UpdateListMenu(HMENU menu, CFileListView (&lists)[2], bool shown);
/// Adds the lists' commands to `menu` (the frame's menu) where it lacks them: the file commands
/// at the top of its first submenu, and the "Правка", "Вид" and "?" submenus.
void AddListMenus(HMENU menu);
/// The lists' own keys (see CFileListView::PreTranslateMessage); true when handled.
bool PreTranslateListMessage(CFileListView (&lists)[2], MSG& message);
/// Enables `button` (Compare) when a comparison program is set and both lists have a selected
/// item, and disables it otherwise.
void UpdateCompareButton(HWND button, CFileListView (&lists)[2]);
/// Compare: starts the comparison program with the first selected item of the left list and of
/// the right list; nothing when the button's condition does not hold.
void ComparePair(CFileListView (&lists)[2]);
/// Keeps `button` (Compare) in step with the lists' selections.
void WatchCompareButton(HWND button, CFileListView (&lists)[2]);
/// Reads both lists' column widths and order from the settings file ("Left list", "Right list").
void LoadListColumns(CFileListView (&lists)[2]);
/// Writes both lists' column widths and order to the settings file.
void SaveListColumns(CFileListView (&lists)[2]);
