#pragma once

#include <windows.h>

#include <string_view>

// The report columns of a result list as the settings file keeps them (sections "Left list" and
// "Right list": each column's width and the columns' order), for the Win32 list views. A view
// column is known by its title, one of the column titles of the string table, so that a list
// showing some of the columns, in any order of creation, keeps each one's own keys.

/// Applies the widths and the order stored under `section` to the columns of list view `list`;
/// missing keys keep what the view has, an order that is not a permutation is ignored.
void LoadListColumns(HWND list, std::string_view section);
/// Writes the widths and the order of `list`'s columns under `section`.
void SaveListColumns(HWND list, std::string_view section);
