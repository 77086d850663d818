/*
 * Runs in-place renaming for a CFileListView and reports the end of an edit once per editor.
 * createEditor announces the edit and stores its index on the editor; commit, close and
 * destruction all lead to EndEdit, where the first call decides. A commit must therefore come
 * before the close, which counts as a cancel.
 */
#include "lists/NameEditDelegate.h"

#include "lists/FileListView.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>

namespace {

constexpr const char* EditedIndexProperty = "pvEditedIndex";
constexpr const char* EndedProperty = "pvEditEnded";

} // namespace

// Gives the length of the name before its last extension: 9 for "photo.tar.gz". A folder, a name
// without a dot and one like ".profile" count in full.
qsizetype EditedNameStem(const QString& name, bool isFolder) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (isFolder || dot <= 0) ? name.size() : dot;
}

CNameEditDelegate::CNameEditDelegate(CFileListView* list, QObject* parent)
    : QStyledItemDelegate(parent), m_pList(list) {
    // Escape (or a closed editor without a commit) is the end of a cancelled edit.
    connect(this, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget* editor) { EndEdit(editor, true); });
}

QWidget* CNameEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    m_pList->OnBeginLabelEdit(index.row());
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // A persistent index follows its row when others are inserted or removed during the edit, and
    // turns invalid if the row itself goes.
    editor->setProperty(EditedIndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

void CNameEditDelegate::SetItemSize(const QSize& size) {
    m_itemSize = size;
}

QSize CNameEditDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    return m_itemSize.isValid() ? m_itemSize : QStyledItemDelegate::sizeHint(option, index);
}

void CNameEditDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    EndEdit(editor, true);
    QStyledItemDelegate::destroyEditor(editor, index);
}

// Writes nothing to the model; the new text goes to the list through EndEdit.
void CNameEditDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                     const QModelIndex&) const {
    EndEdit(editor, false);
}

bool CNameEditDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor == nullptr || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return QStyledItemDelegate::eventFilter(object, event);
    // Committing first makes the typed text count; closeEditor alone would end the edit as
    // cancelled.
    Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The list takes the key as if its view had the focus: Tab goes to the next pane.
    QKeyEvent forwarded(QEvent::KeyPress, key->key(), key->modifiers());
    QCoreApplication::sendEvent(m_pList->CurrentView(), &forwarded);
    return true;
}

void CNameEditDelegate::EndEdit(QWidget* editor, bool cancelled) const {
    if (editor == nullptr || editor->property(EndedProperty).toBool())
        return;
    // Set before the list is called, so a further call for this editor during that call returns at
    // once.
    editor->setProperty(EndedProperty, true);
    const auto index = editor->property(EditedIndexProperty).value<QPersistentModelIndex>();
    const auto* line = qobject_cast<QLineEdit*>(editor);
    const QString text = (line != nullptr && !cancelled) ? line->text() : QString();
    // With the row gone there is no row number to report, so only the list's rename state is
    // cleared.
    if (index.isValid())
        m_pList->OnEndLabelEdit(index.row(), text, cancelled);
    else
        m_pList->m_strRenameFrom.clear();
}
