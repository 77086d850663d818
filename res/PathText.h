#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <string_view>

// Paths are bytes here; the windows show and take them as text. These two are the one
// conversion between the two forms, in the file-name encoding.

/// A path's (or a settings value's) bytes as text for display and editing.
inline QString PathToText(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

/// A text as the bytes of a path (or a settings value).
inline std::string TextToPath(const QString& text) {
    return QFile::encodeName(text).toStdString();
}
