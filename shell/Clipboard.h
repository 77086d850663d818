#pragma once

#include <string>
#include <vector>

class QMimeData;

/// The clipboard data for cutting or copying `paths`, in the forms file managers read:
/// text/uri-list, x-special/gnome-copied-files and x-special/mate-copied-files ("copy" or "cut",
/// then one URI per line, no final line end), application/x-kde-cutselection ("1" when cut) and
/// text/plain (the paths, one per line). The caller owns the result.
QMimeData* MakeFileMimeData(const std::vector<std::string>& paths, bool cut);
/// Puts MakeFileMimeData on the clipboard; false when no path gives a URI.
bool PutFilesOnClipboard(const std::vector<std::string>& paths, bool cut);
