/*
 * Fills a tree with one row per folder and keeps it sortable by any column. SetFolders stores a
 * copy of the folders and the root, and ShowFolders rebuilds all rows from that copy, so the check
 * box can switch between the full list and TopFolders without new data. Each row carries its
 * folder path, mark and sort numbers in item data; double-click, ItemOf and MarkOf read those
 * instead of the shown text. Rows are placed in input order, so a parent has to come before its
 * subfolders to be found.
 */
#include "FolderCoverageView.h"

#include "engine/insight/TopFolders.h"
#include "res/InsightStrings.h"
#include "res/Strings.h"
#include "shell/PathText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kFolderRole = Qt::UserRole;     // the relative folder, as bytes
constexpr int kMarkRole = Qt::UserRole + 1;   // the Mark, as an int
constexpr int kNumberRole = Qt::UserRole + 2; // the column's number, for sorting

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Numbers sort as numbers; folder names in the text's order.
class CCoverageItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        // An item outside a tree has no sort column to ask for, so it compares by column 0.
        const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        if (column == CFolderCoverageView::ColFolder)
            return QTreeWidgetItem::operator<(other);
        // Compared as text, "100 %" would come before "25 %"; the stored numbers give 25 before
        // 100.
        return data(column, kNumberRole).toULongLong() <
               other.data(column, kNumberRole).toULongLong();
    }
};

// The last part of a relative folder ("a/b/" -> "b"); the root shows its own path.
std::string Label(const std::string& folder, const std::string& root) {
    if (folder.empty())
        return root;
    // Cuts the trailing '/' so that rfind finds the separator before the last part: "a/b/" becomes
    // "a/b" and gives "b", while "a/" has no other slash and gives "a".
    const std::string_view trimmed(folder.data(), folder.size() - 1);
    const std::size_t slash = trimmed.rfind('/');
    return std::string(slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1));
}

// The parent keeps its trailing '/', so it can be used directly as a key: "a/b/" gives "a/", and
// "a/" gives "", the root. The folder must not be empty, because size() - 1 would wrap around.
std::string ParentOf(const std::string& folder) {
    const std::string_view trimmed(folder.data(), folder.size() - 1);
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string_view::npos ? std::string()
                                           : std::string(trimmed.substr(0, slash + 1));
}

// Keeps the shown text and the sort value apart, so the text can carry a sign or a question mark
// without changing the order.
void SetNumber(QTreeWidgetItem* item, int column, unsigned long long value, const QString& text) {
    item->setText(column, text);
    item->setData(column, kNumberRole, value);
    item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

CFolderCoverageView::Mark MarkOfFolder(const FolderCoverage& folder) {
    return MarkOfCoverage(folder);
}

CFolderCoverageView::CFolderCoverageView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("folderCoverageView"));
    setWindowTitle(Utf8(Str::FolderViewTitle));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(Utf8(Str::FolderViewHint), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_pTree = new QTreeWidget(this);
    m_pTree->setColumnCount(ColCount);
    m_pTree->setHeaderLabels({Utf8(Str::ColumnFolder), Utf8(Str::ColumnFiles),
                              Utf8(Str::ColumnCovered), Utf8(Str::ColumnPercent)});
    m_pTree->setUniformRowHeights(true);
    m_pTree->setSortingEnabled(true);
    // With the last section not stretched, the spare width goes to the folder column, and the
    // number columns stay as wide as their contents.
    m_pTree->header()->setStretchLastSection(false);
    m_pTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pTree->header()->setSectionResizeMode(ColFolder, QHeaderView::Stretch);
    layout->addWidget(m_pTree, 1);
    m_pTopOnly = new QCheckBox(Utf8(Str::TopFoldersOnly), this);
    m_pTopOnly->setObjectName(QStringLiteral("topFoldersOnly"));
    layout->addWidget(m_pTopOnly);
    connect(m_pTopOnly, &QCheckBox::toggled, this, [this] { ShowFolders(); });
    auto* buttons = new QDialogButtonBox(this);
    m_pWholeList = buttons->addButton(Utf8(Str::WholeLeftListButton), QDialogButtonBox::ActionRole);
    m_pWholeList->setEnabled(false);
    buttons->addButton(Utf8(Str::CloseButton), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // Closing only hides the dialog, so its rows and the check box state are still there when it
    // is shown again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    connect(m_pWholeList, &QPushButton::clicked, this, [this] { Q_EMIT wholeListRequested(); });
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        // Sends the stored path, since the row's text may be just the last part of it.
        if (item != nullptr)
            Q_EMIT folderActivated(item->data(ColFolder, kFolderRole).toByteArray().toStdString());
    });
    resize(640, 420);
}

void CFolderCoverageView::SetFolders(const std::vector<FolderCoverage>& folders,
                                     const std::string& checkRoot) {
    m_folders = folders;
    m_checkRoot = checkRoot;
    ShowFolders();
}

void CFolderCoverageView::ShowFolders() {
    const std::vector<FolderCoverage> folders =
        m_pTopOnly->isChecked() ? TopFolders(m_folders) : m_folders;
    const std::string& checkRoot = m_checkRoot;
    // With sorting on, the tree would reorder rows while they are still being added and filled.
    m_pTree->setSortingEnabled(false);
    m_pTree->clear();
    // Finds the row of a folder already placed, by its relative path; the pointers are used only
    // during this rebuild, as the tree owns the items and clear() deletes them.
    std::map<std::string, QTreeWidgetItem*> items;
    const QColor allColour(0, 128, 0);
    const QColor nothingColour(176, 0, 0);
    const QColor unreadColour(176, 96, 0);
    for (const FolderCoverage& f : folders) {
        // A folder goes under the nearest of its parents that is shown; one with none shown
        // is named by its whole path below the root.
        QTreeWidgetItem* parent = nullptr;
        // Climbs one level at a time: for "a/b/c/" with only "a/" shown, it tries "a/b/", then
        // finds "a/". The root "" is looked up as the last step before the loop ends. For the root
        // itself the loop does not run, so it becomes a top-level row.
        for (std::string up = f.folder; parent == nullptr && !up.empty();) {
            up = ParentOf(up);
            const auto found = items.find(up);
            parent = found != items.end() ? found->second : nullptr;
        }
        auto* item = parent != nullptr ? new CCoverageItem(parent) : new CCoverageItem(m_pTree);
        items[f.folder] = item;
        const int percent = CoveragePercent(f);
        // True only if the row above is the direct parent. Then the last part is enough as a name;
        // if levels were skipped, the longer path shows them: "a/b/c/" reads "c" under "a/b/" but
        // "a/b/c" under "a/".
        const bool nearParent =
            parent != nullptr &&
            ParentOf(f.folder) == parent->data(ColFolder, kFolderRole).toByteArray().toStdString();
        item->setText(ColFolder, PathToText(f.folder.empty() || nearParent
                                                ? Label(f.folder, checkRoot)
                                                : f.folder.substr(0, f.folder.size() - 1)));
        item->setToolTip(ColFolder, PathToText(checkRoot + f.folder));
        item->setData(ColFolder, kFolderRole,
                      QByteArray(f.folder.data(), static_cast<qsizetype>(f.folder.size())));
        SetNumber(item, ColFiles, f.files, QString::number(f.files));
        SetNumber(item, ColCovered, f.covered, QString::number(f.covered));
        // A percentage from incomplete coverage gets a question mark, such as "75 %?", but still
        // sorts as 75.
        SetNumber(item, ColPercent, static_cast<unsigned long long>(percent),
                  QString::number(percent) + QStringLiteral(" %") +
                      (CoverageComplete(f) ? QString() : QStringLiteral("?")));
        const Mark mark = MarkOfFolder(f);
        item->setData(ColFolder, kMarkRole, static_cast<int>(mark));
        QString tip;
        QColor colour;
        switch (mark) {
        case Mark::All:
            colour = allColour;
            tip = Utf8(Str::FolderAll);
            break;
        case Mark::Nothing:
            colour = nothingColour;
            tip = Utf8(Str::FolderNone);
            break;
        case Mark::Unread:
            colour = unreadColour;
            tip = Utf8(Str::FolderUnread) + QString::number(f.unread);
            break;
        case Mark::None:
            break;
        }
        if (mark != Mark::None) {
            // Starts after the folder column, whose tooltip is the full path and must not be
            // replaced by the mark's explanation.
            for (int col = ColFiles; col < ColCount; ++col) {
                item->setForeground(col, colour);
                item->setToolTip(col, tip);
            }
            QFont bold = item->font(ColPercent);
            bold.setBold(true);
            item->setFont(ColPercent, bold);
        }
    }
    m_pTree->expandToDepth(0);
    m_pTree->setSortingEnabled(true);
    // Each rebuild returns to folder order, whatever column was sorted before.
    m_pTree->sortByColumn(ColFolder, Qt::AscendingOrder);
}

void CFolderCoverageView::SetWholeListEnabled(bool enabled) {
    m_pWholeList->setEnabled(enabled);
}

// Walks the whole tree and compares bytes, so the cost grows with the number of rows. A folder
// left out by the check box has no row and gives null.
QTreeWidgetItem* CFolderCoverageView::ItemOf(const std::string& folder) const {
    const QByteArray key(folder.data(), static_cast<qsizetype>(folder.size()));
    for (QTreeWidgetItemIterator it(m_pTree); *it != nullptr; ++it) {
        if ((*it)->data(ColFolder, kFolderRole).toByteArray() == key)
            return *it;
    }
    return nullptr;
}

// A folder without a row gives the same answer as an unmarked one; use ItemOf to tell them apart.
CFolderCoverageView::Mark CFolderCoverageView::MarkOf(const std::string& folder) const {
    const QTreeWidgetItem* item = ItemOf(folder);
    return item != nullptr ? static_cast<Mark>(item->data(ColFolder, kMarkRole).toInt())
                           : Mark::None;
}
