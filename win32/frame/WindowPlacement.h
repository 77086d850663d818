#pragma once

#include <windows.h>

// The main window's placement in the settings file, section "Window": the normal (restored)
// rectangle as Left, Top, Right and Bottom, and the show state as State (1 normal, 3 maximized).

/// Replaces the sides of `frame`'s normal rectangle and its show state by the stored ones
/// (each missing key keeps the current value) and applies the placement, which shows the
/// window restored or maximized as saved.
void RestoreWindowPlacement(HWND frame);
/// Writes `frame`'s normal rectangle and show state; a minimized window is written as normal.
void SaveWindowPlacement(HWND frame);
