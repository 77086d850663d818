#pragma once

#include <QString>

#include <string>
#include <string_view>

// Paths are bytes here; the windows show and take them as text. These two are the one
// conversion between the two forms, in the file-name encoding.

/// A path's (or a settings value's) bytes as text for display and editing.
QString PathToText(std::string_view path);

/// A text as the bytes of a path (or a settings value).
std::string TextToPath(const QString& text);
