/*
 * Builds one QMimeData holding the same list of files in several formats and hands it to the
 * clipboard, or frees it when no path could be turned into a URI.
 */
#include "shell/Clipboard.h"

#include "shell/FileUri.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QMimeData* MakeFileMimeData(const std::vector<std::string>& paths, bool cut) {
    QByteArray uriList;
    QByteArray copied = cut ? "cut" : "copy";
    QStringList texts;
    for (const std::string& path : paths) {
        const std::string uri = PathToUri(path);
        // A path without a URI is left out of all the lists, so the formats keep naming the same
        // files.
        if (uri.empty())
            continue;
        uriList += QByteArray::fromStdString(uri) + "\r\n";
        // The line end goes before the URI, so the list has none at its end.
        copied += "\n" + QByteArray::fromStdString(uri);
        texts << PathToText(AbsolutePath(path));
    }
    auto* data = new QMimeData;
    // Set by hand: QMimeData::setUrls would go through QString and lose non-UTF-8 bytes.
    data->setData(QStringLiteral("text/uri-list"), uriList);
    data->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    data->setData(QStringLiteral("x-special/mate-copied-files"), copied);
    if (cut)
        data->setData(QStringLiteral("application/x-kde-cutselection"), "1");
    data->setText(texts.join(QLatin1Char('\n')));
    return data;
}

bool PutFilesOnClipboard(const std::vector<std::string>& paths, bool cut) {
    QMimeData* data = MakeFileMimeData(paths, cut);
    if (data->data(QStringLiteral("text/uri-list")).isEmpty()) {
        // The clipboard has not taken the object yet, so it must be freed here; after setMimeData
        // the clipboard owns it.
        delete data;
        return false;
    }
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}
