#pragma once

#include "FileListView.h"

#include <windows.h>

// The main window's commands that act on the two result lists (file, edit, view, sort and
// arrange commands): when each is enabled, its mark, and carrying it out; and the lists' keys.
// The frame's command table calls these.

/// Whether `id` is one of the lists' commands.
bool IsListCommand(UINT id);
/// Whether the lists' command `id` is enabled (`shown`: the lists are visible).
bool IsListCommandEnabled(const CFileListView (&lists)[2], UINT id, bool shown);
/// Whether the lists' command `id` carries a mark now: the view of the left list, its automatic
/// arranging.
bool IsListCommandChecked(const CFileListView (&lists)[2], UINT id);
/// Carries out the lists' command `id` (its enabling is the caller's): on the left list, then
/// the right one; rename on the left list when it has a selected item, else on the right one.
void RunListCommand(CFileListView (&lists)[2], UINT id);
/// Shows the marks of the four view commands in `menu` as radio marks.
void UseRadioMarks(HMENU menu);
/// The lists' own keys (see CFileListView::PreTranslateMessage); true when handled.
bool PreTranslateListMessage(CFileListView (&lists)[2], MSG& message);
