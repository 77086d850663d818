/*
 * Converts paths between bytes and text with QFile's pair of decodeName and encodeName.
 */
#include "PathText.h"

#include <QByteArray>
#include <QFile>

QString PathToText(std::string_view path) {
    // The size is passed because a string_view need not end in a null byte.
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string TextToPath(const QString& text) {
    return QFile::encodeName(text).toStdString();
}
