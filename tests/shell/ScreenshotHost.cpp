// Opens the windows of the shell helper's screenshots under a bare X server:
//   pv_screenshot_host about          the about box
//   pv_screenshot_host list <folder>  a result list over the files of <folder>, three selected;
//                                     a right-click on an item opens the context menu.
//   pv_screenshot_host props <path>   our own properties window of <path>
#include "about/AboutDlg.h"
#include "lists/FileCommandProps.h"
#include "lists/FileListModel.h"
#include "lists/FileListView.h"
#include "lists/IconTheme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>

#include <cstring>

namespace {

int ShowList(const QString& folder) {
    CFileListView list;
    list.setWindowTitle(QStringLiteral("Pairview"));
    const QString root = QDir(folder).absolutePath() + QLatin1Char('/');
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        FileRecord record;
        record.name = QFile::encodeName(info.fileName()).toStdString();
        record.size = static_cast<std::uint64_t>(info.size());
        record.modified = info.lastModified().toSecsSinceEpoch();
        list.AddFileRecord(record, QFile::encodeName(root).toStdString());
    }
    for (int row = 0; row < 3 && row < list.GetItemCount(); ++row)
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.setGeometry(40, 40, 620, 260);
    list.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    EnsureIconTheme();
    if (argc >= 2 && std::strcmp(argv[1], "about") == 0) {
        CAboutDlg dlg;
        dlg.move(40, 40);
        return dlg.exec();
    }
    if (argc >= 3 && std::strcmp(argv[1], "props") == 0) {
        CFilePropertiesDlg dlg(argv[2]);
        dlg.move(40, 40);
        return dlg.exec();
    }
    if (argc >= 3 && std::strcmp(argv[1], "list") == 0)
        return ShowList(QFile::decodeName(argv[2]));
    return 2;
}
