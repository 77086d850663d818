#pragma once

#include <windows.h>

#include <string>
#include <string_view>

/// String `id` of the program's string table (UTF-16); empty when it has none.
std::wstring LoadResourceText(UINT id);
/// String `id` of the string table as UTF-8, for the plain code's texts.
std::string LoadResourceUtf8(UINT id);
/// The text of window `hwnd` (a control, a frame).
std::wstring GetWindowTextString(HWND hwnd);
