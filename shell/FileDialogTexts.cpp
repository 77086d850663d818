/*
 * Puts a proxy model between the file dialog and its file system model that replaces the displayed
 * size, type and date, and passes everything else through.
 */
#include "shell/FileDialogTexts.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>

namespace {

// The file system model's columns.
enum Column : int { ColumnName, ColumnSize, ColumnType, ColumnModified };

class CRussianFileTexts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        // The source may be missing or of another kind; the cast then gives null and the base
        // class answers.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || index.column() == ColumnName)
            return QIdentityProxyModel::data(index, role);
        // The index belongs to the proxy, and fileInfo accepts only indexes of the source model.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        // 1 byte shows as 1, 1024 as 1 and 1025 as 2; an empty file shows 0. Folders get no size.
        case ColumnSize:
            if (info.isDir())
                return QString();
            // Whole kilobytes, rounded up, as the result lists show sizes.
            return QString::number((quint64(info.size()) + 1023) / 1024) + QString::fromUtf8(" КБ");
        // MatchExtension goes by the file name alone, so showing the list does not read file
        // contents.
        case ColumnType:
            return info.isDir()
                       ? m_mimes.mimeTypeForName(QStringLiteral("inode/directory")).comment()
                       : m_mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
        case ColumnModified:
            return m_russian.toString(info.lastModified(), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

private:
    QMimeDatabase m_mimes;
    QLocale m_russian{QLocale::Russian, QLocale::Russia};
};

} // namespace

// The dialog sets its own file system model as the proxy's source. As the parent, it also deletes
// the proxy.
void UseRussianFileTexts(QFileDialog& dialog) {
    dialog.setProxyModel(new CRussianFileTexts(&dialog));
}
