/*
 * Carries a window's restored rectangle and show state between runs through the profile store.
 * Both functions start from GetWindowPlacement and use the same keys, so what one writes the other
 * reads back. If the placement cannot be read, neither changes anything.
 */
#include "WindowPlacement.h"

#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"

namespace Keys = Ini::Window;

void RestoreWindowPlacement(HWND frame) {
    WINDOWPLACEMENT placement{};
    // Windows requires the structure's size to be set before the call.
    placement.length = sizeof placement;
    if (!GetWindowPlacement(frame, &placement))
        return;
    RECT& normal = placement.rcNormalPosition;
    // The current side is the default, so a missing key leaves that side as it is.
    normal.left = GetProfileInt(Keys::kSection, Keys::kLeft, normal.left);
    normal.top = GetProfileInt(Keys::kSection, Keys::kTop, normal.top);
    normal.right = GetProfileInt(Keys::kSection, Keys::kRight, normal.right);
    normal.bottom = GetProfileInt(Keys::kSection, Keys::kBottom, normal.bottom);
    const int current = IsZoomed(frame) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    const int state = GetProfileInt(Keys::kSection, Keys::kState, current);
    // Only the states the program writes; a minimized start would hide the window.
    placement.showCmd = state == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement.flags = 0;
    SetWindowPlacement(frame, &placement);
}

void SaveWindowPlacement(HWND frame) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(frame, &placement))
        return;
    // The normal rectangle is kept even while the window is maximized: one maximized from 100, 50,
    // 900, 650 is saved with those sides and State 3.
    const RECT& normal = placement.rcNormalPosition;
    WriteProfileInt(Keys::kSection, Keys::kLeft, normal.left);
    WriteProfileInt(Keys::kSection, Keys::kTop, normal.top);
    WriteProfileInt(Keys::kSection, Keys::kRight, normal.right);
    WriteProfileInt(Keys::kSection, Keys::kBottom, normal.bottom);
    // A window closed while minimized comes back restored, even one maximized before.
    const UINT state = placement.showCmd == SW_SHOWMINIMIZED ? SW_SHOWNORMAL : placement.showCmd;
    WriteProfileInt(Keys::kSection, Keys::kState, static_cast<int>(state));
}
