#pragma once

/// Makes sure file icons can be found: when no icon theme is set, or only the bare "hicolor"
/// fallback (offscreen, a bare X server), /usr/share/icons is searched and "Adwaita" used.
/// Safe to call more than once; user interface thread only.
void EnsureIconTheme();
