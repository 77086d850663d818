#include "PXPageSelectFolder.h"

#include "DialogUnits.h"
#include "RightEdgeLayout.h"
#include "UriList.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "shell/FileDialogTexts.h"
#include "shell/PathText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

#include <sys/stat.h>

#include <algorithm>
#include <string>

namespace {

namespace Keys = Ini::CompareFiles;

constexpr int kHistorySize = 10;
// The page's layout is 242 × 105 dialog units, but its browse buttons end at x = 243; the page asks
// for a little more width so that they are not cut off.
constexpr int kTemplateWidth = 248;
constexpr int kTemplateHeight = 105;

QString DefaultFolderPicker(QWidget* parent, const QString& title) {
    // getExistingDirectory, with the dialog's file texts in Russian.
    QFileDialog dialog(parent, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    UseRussianFileTexts(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QComboBox* MakeHistoryCombo(QWidget* parent, int id) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert); // the page keeps the history itself
    combo->setCompleter(nullptr);                // no inline completion while typing
    combo->setMaxVisibleItems(kHistorySize);
    return combo;
}

QLabel* MakeLabel(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(buddy);
    return label;
}

/// Places a combo box at its template left, top and width with its own height.
void PlaceCombo(QWidget* combo, const QRect& rc) {
    combo->setGeometry(rc.x(), rc.y(), rc.width(), combo->sizeHint().height());
}

void DeselectEdit(QComboBox* combo) {
    if (combo->lineEdit() != nullptr)
        combo->lineEdit()->deselect();
}

constexpr const char* kUriListType = "text/uri-list";

// The first folder among the local paths of a drag, or nothing.
std::string FirstDroppedFolder(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasFormat(QLatin1String(kUriListType)))
        return std::string();
    const QByteArray data = mime->data(QLatin1String(kUriListType));
    const std::string_view text(data.constData(), static_cast<std::size_t>(data.size()));
    for (const std::string& path : LocalPathsFromUriList(text)) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            return path;
    }
    return std::string();
}

} // namespace

CPXPageSelectFolder::CPXPageSelectFolder(QWidget* parent)
    : CPXPage(kTemplateWidth, kTemplateHeight, parent), m_folderPicker(DefaultFolderPicker) {
    setWindowTitle(QStringLiteral("Выбор папок и файлов"));
    CreateControls();
    PlaceControls();
    // The gaps are taken once, with the page at its template size, and kept from then on. The
    // mask field ends where the browse buttons end.
    const int gapBrowse = GetRightGap(this, m_pBrowseCheck);
    const int gapFolderCombo = GetRightGap(this, m_pComboCheckFolder);
    AnchorToRightEdge(m_pComboName, gapBrowse, EdgeAnchor::Stretch);
    AnchorToRightEdge(m_pComboCheckFolder, gapFolderCombo, EdgeAnchor::Stretch);
    AnchorToRightEdge(m_pBrowseCheck, gapBrowse, EdgeAnchor::Move);
    AnchorToRightEdge(m_pComboFindFolder, gapFolderCombo, EdgeAnchor::Stretch);
    AnchorToRightEdge(m_pBrowseFind, gapBrowse, EdgeAnchor::Move);
}

CPXPageSelectFolder::~CPXPageSelectFolder() = default;

void CPXPageSelectFolder::CreateControls() {
    // Creation order is the template's order, which is also the Tab order.
    m_pComboName = MakeHistoryCombo(this, Ctl::Mask);
    m_pLabelName = MakeLabel(this, "&Имя:", m_pComboName);
    m_pComboCheckFolder = MakeHistoryCombo(this, Ctl::CheckFolder);
    m_pLabelCheck = MakeLabel(this, "Пров&ерить:", m_pComboCheckFolder);
    m_pBrowseCheck = new QPushButton(QStringLiteral("Об&зор..."), this);
    m_pBrowseCheck->setObjectName(QString::number(Ctl::BrowseCheckFolder));
    m_pComboFindFolder = MakeHistoryCombo(this, Ctl::SearchFolder);
    m_pLabelFind = MakeLabel(this, "Ис&кать в:", m_pComboFindFolder);
    m_pBrowseFind = new QPushButton(QStringLiteral("Обзо&р..."), this);
    m_pBrowseFind->setObjectName(QString::number(Ctl::BrowseSearchFolder));
    m_pCheckSubfolders = new QCheckBox(QStringLiteral("Просмотреть вло&женные папки"), this);
    m_pCheckSubfolders->setObjectName(QString::number(Ctl::Subfolders));
    setTabOrder(m_pComboName, m_pComboCheckFolder);
    setTabOrder(m_pComboCheckFolder, m_pBrowseCheck);
    setTabOrder(m_pBrowseCheck, m_pComboFindFolder);
    setTabOrder(m_pComboFindFolder, m_pBrowseFind);
    setTabOrder(m_pBrowseFind, m_pCheckSubfolders);

    connect(m_pBrowseCheck, &QPushButton::clicked, this, [this] { OnBrowseCheckFolder(); });
    connect(m_pBrowseFind, &QPushButton::clicked, this, [this] { OnBrowseFindFolder(); });
    for (QWidget* control :
         {static_cast<QWidget*>(m_pComboName), static_cast<QWidget*>(m_pComboCheckFolder),
          static_cast<QWidget*>(m_pComboFindFolder), static_cast<QWidget*>(m_pBrowseCheck),
          static_cast<QWidget*>(m_pBrowseFind), static_cast<QWidget*>(m_pCheckSubfolders)})
        WatchEnterKey(control);
    AcceptFolderDrops(m_pComboCheckFolder);
    AcceptFolderDrops(m_pComboFindFolder);
}

void CPXPageSelectFolder::AcceptFolderDrops(QComboBox* combo) {
    // The filter is already installed on the combo box and its edit field (WatchEnterKey).
    combo->setAcceptDrops(true);
    if (combo->lineEdit() != nullptr)
        combo->lineEdit()->setAcceptDrops(true);
}

void CPXPageSelectFolder::PlaceControls() {
    const DialogUnits du(font());
    resize(sizeHint());
    PlaceText(m_pLabelName, du.Rect(10, 8, 16, 8));
    PlaceCombo(m_pComboName, du.Rect(58, 6, 186, 100));
    PlaceText(m_pLabelCheck, du.Rect(10, 26, 40, 8));
    PlaceCombo(m_pComboCheckFolder, du.Rect(58, 24, 123, 100));
    m_pBrowseCheck->setGeometry(du.Rect(193, 24, 50, 14));
    PlaceText(m_pLabelFind, du.Rect(10, 45, 34, 8));
    PlaceCombo(m_pComboFindFolder, du.Rect(58, 43, 123, 100));
    m_pBrowseFind->setGeometry(du.Rect(193, 43, 50, 14));
    PlaceText(m_pCheckSubfolders, du.Rect(58, 61, 123, 10));
    // In a larger font the labels outgrow their column: the fields then start after them.
    const int labelsRight =
        std::max({m_pLabelName->geometry().right(), m_pLabelCheck->geometry().right(),
                  m_pLabelFind->geometry().right()});
    const int shift = labelsRight + 1 + du.X(2) - m_pComboName->x();
    if (shift > 0)
        for (QWidget* combo : {m_pComboName, m_pComboCheckFolder, m_pComboFindFolder})
            combo->setGeometry(combo->geometry().adjusted(shift, 0, 0, 0));
}

bool CPXPageSelectFolder::OnInitDialog() {
    SetDefaults();
    LoadComboHistory(m_pComboName, Keys::kSection, Keys::kComboName);
    LoadComboHistory(m_pComboCheckFolder, Keys::kSection, Keys::kComboCheckFolder);
    LoadComboHistory(m_pComboFindFolder, Keys::kSection, Keys::kComboFindFolder);
    m_pCheckSubfolders->setChecked(GetProfileInt(Keys::kSection, Keys::kCheckSubfolders, 1) != 0);
    return true;
}

void CPXPageSelectFolder::SetDefaults() {
    m_pComboName->setEditText(QString::fromUtf8(Str::DefaultMask));
    CommitComboText(m_pComboName);
    m_pComboCheckFolder->setEditText(QString::fromUtf8(Str::DefaultCheckFolder));
    CommitComboText(m_pComboCheckFolder);
    m_pComboFindFolder->setEditText(QString::fromUtf8(Str::DefaultSearchFolder));
    CommitComboText(m_pComboFindFolder);
    m_pCheckSubfolders->setChecked(true);
}

void CPXPageSelectFolder::EnableControls(bool bEnable) {
    m_pComboName->setEnabled(bEnable);
    m_pComboCheckFolder->setEnabled(bEnable);
    m_pComboFindFolder->setEnabled(bEnable);
    m_pCheckSubfolders->setEnabled(bEnable);
    m_pBrowseCheck->setEnabled(bEnable);
    m_pBrowseFind->setEnabled(bEnable);
}

void CPXPageSelectFolder::SaveSettings() {
    ProfileWriteBatch batch; // the three histories go to disk together
    CommitComboText(m_pComboName);
    CommitComboText(m_pComboCheckFolder);
    CommitComboText(m_pComboFindFolder);
    SaveComboHistory(m_pComboName, Keys::kSection, Keys::kComboName);
    SaveComboHistory(m_pComboCheckFolder, Keys::kSection, Keys::kComboCheckFolder);
    SaveComboHistory(m_pComboFindFolder, Keys::kSection, Keys::kComboFindFolder);
    WriteProfileInt(Keys::kSection, Keys::kCheckSubfolders,
                    m_pCheckSubfolders->isChecked() ? 1 : 0);
}

void CPXPageSelectFolder::CommitComboText(QComboBox* combo) {
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    // A known text is selected where it stands, even at the top with nothing selected, so the
    // history never holds the same entry twice.
    // Folder names are case-sensitive here: "/data/B" and "/data/b" are two folders, so only the
    // mask's history ignores letter case.
    const Qt::MatchFlags match = combo == m_pComboName
                                     ? Qt::MatchFixedString
                                     : Qt::MatchFixedString | Qt::MatchCaseSensitive;
    int position = combo->findText(text, match); // the whole text
    if (position < 0) {
        combo->insertItem(0, text);
        position = 0;
    }
    combo->setCurrentIndex(position);
    combo->setEditText(combo->itemText(position));
    DeselectEdit(combo);
}

void CPXPageSelectFolder::PutFirstInHistory(QComboBox* combo, const QString& text) {
    if (text.isEmpty())
        return;
    const int position = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (position >= 0)
        combo->removeItem(position);
    combo->insertItem(0, text);
    combo->setCurrentIndex(0);
    combo->setEditText(text);
    DeselectEdit(combo);
}

void CPXPageSelectFolder::LoadComboHistory(QComboBox* combo, const char* section,
                                           const char* prefix) {
    const int selected = GetProfileInt(section, Keys::HistorySelectedKey(prefix), -2);
    if (selected <= -2)
        return; // no history stored: the combo box keeps what it has
    combo->clear();
    combo->clearEditText();
    for (int n = kHistorySize - 1; n >= 0; --n) {
        const std::string item = GetProfileString(section, Keys::HistoryItemKey(prefix, n));
        if (!item.empty())
            combo->insertItem(0, PathToText(item));
    }
    if (selected >= 0 && selected < combo->count()) {
        combo->setCurrentIndex(selected);
    } else {
        combo->setCurrentIndex(-1);
        combo->clearEditText();
    }
    DeselectEdit(combo);
}

void CPXPageSelectFolder::SaveComboHistory(QComboBox* combo, const char* section,
                                           const char* prefix) {
    const int count = std::min(combo->count(), kHistorySize);
    for (int i = 0; i < count; ++i)
        WriteProfileString(section, Keys::HistoryItemKey(prefix, i),
                           TextToPath(combo->itemText(i)));
    // A field whose text is no longer its entry's (the user emptied it) has no selection.
    const int current = combo->currentIndex();
    const bool shown = current >= 0 && combo->currentText() == combo->itemText(current);
    WriteProfileInt(section, Keys::HistorySelectedKey(prefix), shown ? current : -1);
}

void CPXPageSelectFolder::BrowseForFolder(QComboBox* combo) {
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const QString folder = m_folderPicker(window(), QString::fromUtf8(Str::ChooseFolderTitle));
    if (!folder.isEmpty()) {
        combo->setEditText(folder);
        CommitComboText(combo);
    }
    if (focus)
        focus->setFocus();
}

void CPXPageSelectFolder::SetFolderPicker(FolderPicker picker) {
    m_folderPicker = picker ? std::move(picker) : FolderPicker(DefaultFolderPicker);
}

void CPXPageSelectFolder::OnBrowseCheckFolder() {
    BrowseForFolder(m_pComboCheckFolder);
}

void CPXPageSelectFolder::OnBrowseFindFolder() {
    BrowseForFolder(m_pComboFindFolder);
}

QString CPXPageSelectFolder::GetMaskText() const {
    return m_pComboName->currentText();
}

QString CPXPageSelectFolder::GetCheckFolderText() const {
    return m_pComboCheckFolder->currentText();
}

QString CPXPageSelectFolder::GetSearchFolderText() const {
    return m_pComboFindFolder->currentText();
}

bool CPXPageSelectFolder::IsSubfoldersChecked() const {
    return m_pCheckSubfolders->isChecked();
}

void CPXPageSelectFolder::resizeEvent(QResizeEvent* event) {
    // A combo box selects its edit text when it is resized; a text that had no selection keeps
    // none.
    QComboBox* const combos[] = {m_pComboName, m_pComboCheckFolder, m_pComboFindFolder};
    bool hadNoSelection[3] = {};
    for (int i = 0; i < 3; ++i)
        hadNoSelection[i] = combos[i]->isEnabled() && combos[i]->lineEdit() &&
                            !combos[i]->lineEdit()->hasSelectedText();
    CPXPage::resizeEvent(event);
    for (int i = 0; i < 3; ++i)
        if (hadNoSelection[i])
            DeselectEdit(combos[i]);
}

QComboBox* CPXPageSelectFolder::FolderComboOf(QObject* watched) const {
    for (QComboBox* combo : {m_pComboCheckFolder, m_pComboFindFolder})
        if (watched == combo || watched == combo->lineEdit())
            return combo;
    return nullptr;
}

// A drag that carries file URIs is this page's alone: the edit field would otherwise insert the
// URIs as text. It is accepted when it names a folder and the field is enabled.
bool CPXPageSelectFolder::HandleFolderDrag(QComboBox* combo, QEvent* event) {
    auto* drag = static_cast<QDropEvent*>(event);
    if (drag->mimeData() == nullptr || !drag->mimeData()->hasFormat(QLatin1String(kUriListType)))
        return false;
    const std::string folder =
        combo->isEnabled() ? FirstDroppedFolder(drag->mimeData()) : std::string();
    if (folder.empty()) {
        drag->ignore();
        return true;
    }
    drag->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        combo->setEditText(PathToText(folder));
        CommitComboText(combo);
    }
    return true;
}

bool CPXPageSelectFolder::OnEnterKey(QObject* watched) {
    if (watched == m_pBrowseCheck)
        OnBrowseCheckFolder();
    else if (watched == m_pBrowseFind)
        OnBrowseFindFolder();
    else
        return false;
    return true;
}

bool CPXPageSelectFolder::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        if (QComboBox* combo = FolderComboOf(watched); combo && HandleFolderDrag(combo, event))
            return true;
    }
    return CPXPage::eventFilter(watched, event);
}
