#pragma once

#include <QStyledItemDelegate>

#include <QString>

class CFileListView;

/// The length of the part of `name` the Name editor selects at first: the name without its
/// extension (from the last '.' on), so typing replaces the name and keeps the type. A folder,
/// a name without a '.', and a hidden file's leading '.' keep the whole name selected.
qsizetype EditedNameStem(const QString& name, bool isFolder);

/// Item delegate of the result lists: opening the Name editor and closing it are handed to
/// the list's label-edit handlers; the edited text is never written into the model here.
class CNameEditDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    /// A delegate reporting to `list`.
    explicit CNameEditDelegate(CFileListView* list, QObject* parent = nullptr);

    /// Reports the start of an edit, then creates the usual line editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    /// Reports the edited text as the end of the edit (once per editor).
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    /// Gives every item this size (an invalid size: each item's own). The icon and list views
    /// use one size for all items, so that a million items lay out fast and no name is cut
    /// to the width of the first one.
    void SetItemSize(const QSize& size);
    /// The fixed item size when one is set, else the usual size hint.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// Ends an edit that was not committed (its item removed, the view closing) as cancelled.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    /// Tab and Shift+Tab in the editor end the edit (taking the name) and then move the focus
    /// as they do from the list; they never open the editor on another item.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void EndEdit(QWidget* editor, bool cancelled) const;

    CFileListView* m_pList;
    QSize m_itemSize;
};
