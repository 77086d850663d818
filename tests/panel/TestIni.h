#pragma once

#include "settings/ProfileStore.h"

#include <QFile>
#include <QFont>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

/// A real INI file in a fresh temp folder, with the settings store pointed at it.
class TestIni {
public:
    TestIni() : m_path(m_dir.filePath(QStringLiteral("Pairview.INI"))) {
        SetProfileFileName(QFile::encodeName(m_path).toStdString());
    }
    /// Replaces the file's content.
    void Write(const QByteArray& text) const {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    /// The file's content; empty when there is no file.
    QByteArray Read() const {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    /// Whether the file exists.
    bool Exists() const { return QFile::exists(m_path); }
    /// The temp folder.
    QString Folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

/// Rows of a font-size table: the default font (0) and a large one, for layout checks.
inline void AddFontSizeRows() {
    QTest::addColumn<int>("pointSize");
    QTest::newRow("default font") << 0;
    QTest::newRow("large font") << 16;
}

/// Gives `host` the point size of a font-size row (0 keeps the default font).
inline void ApplyPointSize(QWidget& host, int pointSize) {
    if (pointSize <= 0)
        return;
    QFont font = host.font();
    font.setPointSize(pointSize);
    host.setFont(font);
}
