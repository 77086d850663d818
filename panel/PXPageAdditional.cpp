/*
 * Runs the page where the user picks what a comparison looks at, which characters it ignores and
 * where its log goes. The constructor only builds and places controls; OnInitDialog then sets
 * defaults, overlays the stored options and fills the ignore list, and SaveSettings writes the
 * state back. Two things are shared across the methods: m_ignoreSequences, which runs parallel to
 * the rows of the ignore list, and m_bSaveResults, which has no control here and governs the log
 * row. Changes made by code do not trigger the click handlers, so methods that set a box call the
 * matching Update method afterwards.
 */
#include "PXPageAdditional.h"

#include "DialogUnits.h"
#include "RightEdgeLayout.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "settings/IgnoreEntries.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsLocation.h"
#include "shell/FileDialogTexts.h"
#include "shell/PathText.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include <algorithm>

namespace {

namespace Keys = Ini::CompareFiles;
namespace IgnoreKeys = Ini::Ignore;

// The page's controls reach x = 246 and y = 106 dialog units, beyond its declared
// 242 × 70; the page asks for room for all of them so none is cut off.
constexpr int kLayoutWidth = 248;
constexpr int kLayoutHeight = 108;

/// "Desc|pattern|Desc|pattern||" as Qt's "Desc (pattern);;Desc (pattern)"; "*.*" becomes "*".
QString QtFileFilter(const char* windowsFilter) {
    const QStringList parts = QString::fromUtf8(windowsFilter).split(QLatin1Char('|'));
    QStringList filters;
    // Takes the parts in pairs. "Logs (*.log)|*.log|All (*.*)|*.*||" gives "Logs (*.log);;All
    // (*)": the empty part after the last pair ends the loop, and a last part without a partner is
    // dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString pattern = parts[i + 1];
        // As a wildcard "*.*" demands a dot in the name, while "*" also accepts names without one.
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        QString description = parts[i];
        // Cuts off a pattern already written in the description, which would otherwise appear
        // twice once the real one is appended.
        const qsizetype open = description.indexOf(QLatin1Char('('));
        if (open >= 0)
            description = description.left(open).trimmed();
        // Qt separates the patterns of one filter with spaces and whole filters with ";;", so
        // "*.log;*.txt" becomes "*.log *.txt".
        filters << description + QStringLiteral(" (") +
                       pattern.replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString DefaultLogFilePicker(QWidget* parent, const QString& caption, const QString& filter) {
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name entered without an extension gets this one: "results" comes back as "results.log".
    dialog.setDefaultSuffix(QStringLiteral("log"));
    // Picking an existing file is accepted without an overwrite question, since the dialog only
    // names the log and writes nothing.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    UseRussianFileTexts(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QCheckBox* MakeCheck(QWidget* parent, const char* text, int id) {
    auto* check = new QCheckBox(QString::fromUtf8(text), parent);
    check->setObjectName(QString::number(id));
    return check;
}

} // namespace

CPXPageAdditional::CPXPageAdditional(QWidget* parent)
    : CPXPage(kLayoutWidth, kLayoutHeight, parent), m_logFilePicker(DefaultLogFilePicker) {
    setWindowTitle(QStringLiteral("Дополнительно"));
    CreateControls();
    // Has to come before the anchors: their gaps are measured from the geometry set here, and
    // every later resize reuses them.
    PlaceControls();
    // The group box, the ignore list and the log row follow the right edge.
    AnchorToRightEdge(m_pGroupMode, GetRightGap(this, m_pGroupMode), EdgeAnchor::Stretch);
    AnchorToRightEdge(m_pIgnoreList, GetRightGap(this, m_pIgnoreList), EdgeAnchor::Stretch);
    AnchorToRightEdge(m_pEditLog, GetRightGap(this, m_pEditLog), EdgeAnchor::Stretch);
    AnchorToRightEdge(m_pBrowseLog, GetRightGap(this, m_pBrowseLog), EdgeAnchor::Move);
}

CPXPageAdditional::~CPXPageAdditional() = default;

void CPXPageAdditional::CreateControls() {
    m_pGroupMode = new QGroupBox(QStringLiteral("Режим сравнения"), this);
    m_pGroupMode->setObjectName(QString::number(Ctl::ModeGroup));
    // The radio buttons are the page's children, as in the template; being the page's only
    // radio buttons, they exclude each other.
    m_pRadioMatch = new QRadioButton(QStringLiteral("Фай&лы совпадают"), this);
    m_pRadioMatch->setObjectName(QString::number(Ctl::ModeMatch));
    m_pRadioDiffer = new QRadioButton(QStringLiteral("Файлы не совпада&ют"), this);
    m_pRadioDiffer->setObjectName(QString::number(Ctl::ModeDiffer));
    m_pLabelCompareBy = new QLabel(QStringLiteral("Сравнить по:"), this);
    m_pCheckDate = MakeCheck(this, "&дате", Ctl::ByDate);
    m_pCheckSize = MakeCheck(this, "разм&еру", Ctl::BySize);
    m_pCheckContent = MakeCheck(this, "содерж&имому", Ctl::ByContent);
    m_pLabelIgnore = new QLabel(QStringLiteral("Игнорировать символы:"), this);
    m_pIgnoreList = new QListWidget(this);
    m_pIgnoreList->setObjectName(QString::number(Ctl::IgnoreList));
    m_pIgnoreList->setSelectionMode(QAbstractItemView::NoSelection);
    m_pIgnoreList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pIgnoreList->setFrameShadow(QFrame::Sunken);
    m_pLabelLog = new QLabel(QStringLiteral("&Результаты сохранить в файл:"), this);
    m_pLabelLog->setObjectName(QString::number(Ctl::LogLabel));
    m_pEditLog = new QLineEdit(this);
    m_pEditLog->setObjectName(QString::number(Ctl::LogFileName));
    m_pLabelLog->setBuddy(m_pEditLog);
    m_pBrowseLog = new QPushButton(QStringLiteral("Об&зор..."), this);
    m_pBrowseLog->setObjectName(QString::number(Ctl::BrowseLogFile));

    // clicked() comes from the user's action and not from setChecked(), so SetDefaults and
    // OnInitDialog refresh the title and the ignore list themselves.
    connect(m_pRadioMatch, &QRadioButton::clicked, this, [this] { UpdateFrameTitle(); });
    connect(m_pRadioDiffer, &QRadioButton::clicked, this, [this] { UpdateFrameTitle(); });
    connect(m_pCheckContent, &QCheckBox::clicked, this, [this] { UpdateIgnoreListState(); });
    connect(m_pBrowseLog, &QPushButton::clicked, this, [this] { OnBrowseLogFile(); });
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_pRadioMatch, m_pRadioDiffer, m_pCheckDate, m_pCheckSize,
                                         m_pCheckContent, m_pIgnoreList, m_pEditLog, m_pBrowseLog})
        WatchEnterKey(control);
}

void CPXPageAdditional::PlaceControls() {
    const DialogUnits du(font());
    // The page takes its template size first, because the right-edge gaps are distances between
    // this width and the controls.
    resize(sizeHint());
    m_pGroupMode->setGeometry(du.Rect(3, 2, 243, 24));
    PlaceText(m_pRadioMatch, du.Rect(7, 12, 79, 10));
    PlaceText(m_pRadioDiffer, du.Rect(106, 12, 89, 10));
    PlaceText(m_pLabelCompareBy, du.Rect(3, 32, 46, 8));
    PlaceText(m_pCheckDate, du.Rect(3, 43, 33, 10));
    PlaceText(m_pCheckSize, du.Rect(3, 55, 43, 10));
    PlaceText(m_pCheckContent, du.Rect(3, 67, 61, 10));
    PlaceText(m_pLabelIgnore, du.Rect(110, 32, 100, 8));
    m_pIgnoreList->setGeometry(du.Rect(110, 42, 135, 44));
    PlaceText(m_pLabelLog, du.Rect(3, 93, 107, 8));
    // The label is wider than its template place in most fonts; the field then starts after
    // it and is that much narrower (it is stretched to the right edge anyway).
    const QRect edit = du.Rect(110, 93, 75, 13);
    // QRect::right() is the last pixel inside, hence the + 1. With a template field at x 200, 150
    // wide, a label whose right() is 219 and a gap of 6 pixels, the field starts at 226 and keeps
    // 350 − 226 = 124 pixels.
    const int left = std::max(edit.x(), m_pLabelLog->geometry().right() + 1 + du.X(3));
    // However long the label, the field keeps at least 20 units of width, and its height grows to
    // what its font needs.
    m_pEditLog->setGeometry(left, edit.y(), std::max(du.X(20), edit.right() + 1 - left),
                            std::max(edit.height(), m_pEditLog->sizeHint().height()));
    m_pBrowseLog->setGeometry(du.Rect(192, 92, 50, 14));
}

bool CPXPageAdditional::OnInitDialog() {
    // Goes first because the log flag and log path it sets serve below as the fallbacks for keys
    // absent from the settings.
    SetDefaults();
    const bool match = GetProfileInt(Keys::kSection, Keys::kFindEqual, 1) != 0;
    m_pRadioMatch->setChecked(match);
    // Needed when the stored mode is 0: Qt does not let the checked button of an exclusive group
    // be unchecked directly, so the match button stays on until this line checks its counterpart.
    m_pRadioDiffer->setChecked(!match);
    m_pCheckContent->setChecked(GetProfileInt(Keys::kSection, Keys::kByContent, 1) != 0);
    m_pCheckSize->setChecked(GetProfileInt(Keys::kSection, Keys::kBySize, 1) != 0);
    m_pCheckDate->setChecked(GetProfileInt(Keys::kSection, Keys::kByDate, 1) != 0);
    m_bSaveResults = GetProfileInt(Keys::kSection, Keys::kSaveResults, m_bSaveResults ? 1 : 0) != 0;
    SetLogText(PathToText(
        GetProfileString(Keys::kSection, Keys::kLogFileName, TextToPath(m_pEditLog->text()))));
    UpdateFrameTitle();
    UpdateIgnoreListState();
    UpdateLogControls();
    // Comes after the content box is restored, since new items take their enabled flag from it. It
    // appends to both the list and m_ignoreSequences, so a second call would double the entries.
    LoadIgnoreList();
    return true;
}

void CPXPageAdditional::LoadIgnoreList() {
    for (IgnoreEntry& entry : ReadIgnoreEntries()) {
        auto* item = new QListWidgetItem(PathToText(entry.name), m_pIgnoreList);
        // The flags are built from nothing, which leaves the items neither selectable nor
        // editable; only the check box can be used, and only while the item is enabled.
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable;
        if (m_pCheckContent->isChecked())
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(entry.on ? Qt::Checked : Qt::Unchecked);
        // Each pass adds one row and one sequence, which keeps the indexes equal. SaveSettings and
        // GetCheckedIgnoreSequences depend on that, so rows must not be sorted, inserted or
        // removed alone.
        m_ignoreSequences.push_back(std::move(entry.sequence));
    }
}

void CPXPageAdditional::SetDefaults() {
    m_pRadioMatch->setChecked(true);
    m_pCheckContent->setChecked(true);
    m_pCheckSize->setChecked(true);
    m_pCheckDate->setChecked(true);
    m_bSaveResults = true;
    // The program's settings location names the log's default; without one (tests), the
    // log goes beside the program.
    const std::string defaultLog = DefaultResultsLogPath();
    SetLogText(defaultLog.empty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                        QString::fromUtf8(Str::DefaultLogName)
                                  : PathToText(defaultLog));
    UpdateFrameTitle();
    UpdateIgnoreListState();
    UpdateLogControls();
    // Finds no rows when called from OnInitDialog, as the list is filled later; on a filled list
    // it clears the checks and keeps the rows.
    for (int i = m_pIgnoreList->count() - 1; i >= 0; --i)
        m_pIgnoreList->item(i)->setCheckState(Qt::Unchecked);
}

void CPXPageAdditional::EnableControls(bool bEnable) {
    // Enabling goes through the two Update methods, so with content comparison off the ignore list
    // stays disabled after a run, and with m_bSaveResults off so does the log row.
    if (bEnable) {
        UpdateIgnoreListState();
        UpdateLogControls();
    } else {
        SetIgnoreItemsEnabled(false);
        m_pIgnoreList->setEnabled(false);
        m_pEditLog->setEnabled(false);
        m_pBrowseLog->setEnabled(false);
    }
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_pRadioMatch, m_pRadioDiffer, m_pCheckContent, m_pCheckSize, m_pCheckDate})
        control->setEnabled(bEnable);
}

void CPXPageAdditional::SaveSettings() {
    ProfileWriteBatch batch; // one replacement of the file, however long the ignore list
    for (std::size_t i = 0; i < m_ignoreSequences.size(); ++i) {
        const QListWidgetItem* item = m_pIgnoreList->item(static_cast<int>(i));
        // The key is made from the sequence's id and not from its row, so a check stays with its
        // entry even if the entries are later read in another order.
        WriteProfileInt(IgnoreKeys::kSection,
                        IgnoreKeys::IsOnKey(std::to_string(m_ignoreSequences[i].id)),
                        item->checkState() == Qt::Checked ? 1 : 0);
    }
    WriteProfileInt(Keys::kSection, Keys::kFindEqual, m_pRadioMatch->isChecked() ? 1 : 0);
    WriteProfileInt(Keys::kSection, Keys::kByContent, m_pCheckContent->isChecked() ? 1 : 0);
    WriteProfileInt(Keys::kSection, Keys::kBySize, m_pCheckSize->isChecked() ? 1 : 0);
    WriteProfileInt(Keys::kSection, Keys::kByDate, m_pCheckDate->isChecked() ? 1 : 0);
    WriteProfileInt(Keys::kSection, Keys::kSaveResults, m_bSaveResults ? 1 : 0);
    WriteProfileString(Keys::kSection, Keys::kLogFileName, TextToPath(m_pEditLog->text()));
}

// Looks at the item checks alone. Disabling the list leaves the checks in place, so checked
// sequences are returned even when comparison by content is off.
void CPXPageAdditional::GetCheckedIgnoreSequences(std::vector<IgnoreSequence>& destination) const {
    destination.clear();
    for (std::size_t i = 0; i < m_ignoreSequences.size(); ++i)
        if (m_pIgnoreList->item(static_cast<int>(i))->checkState() == Qt::Checked)
            destination.push_back(m_ignoreSequences[i]);
}

void CPXPageAdditional::UpdateFrameTitle() {
    const char* title = m_pRadioMatch->isChecked() ? Str::TitleMatch : Str::TitleDiffer;
    // window() is the page itself until the page has been put inside another window, so the main
    // window's title changes only after that.
    window()->setWindowTitle(QString::fromUtf8(title));
}

void CPXPageAdditional::UpdateIgnoreListState() {
    const bool enable = m_pCheckContent->isChecked();
    SetIgnoreItemsEnabled(enable);
    m_pIgnoreList->setEnabled(enable);
}

void CPXPageAdditional::SetIgnoreItemsEnabled(bool bEnable) {
    for (int i = m_pIgnoreList->count() - 1; i >= 0; --i) {
        QListWidgetItem* item = m_pIgnoreList->item(i);
        // Changes a single bit and leaves the check state alone: a checkable item goes between 16
        // (disabled) and 48 (enabled, 16 + 32).
        item->setFlags(bEnable ? item->flags() | Qt::ItemIsEnabled
                               : item->flags() & ~Qt::ItemIsEnabled);
    }
}

void CPXPageAdditional::UpdateLogControls() {
    m_pEditLog->setEnabled(m_bSaveResults);
    m_pBrowseLog->setEnabled(m_bSaveResults);
}

void CPXPageAdditional::OnBrowseLogFile() {
    const QString path = m_logFilePicker(window(), QString(), QtFileFilter(Str::LogFileFilter));
    // An empty path means the dialog was cancelled; the field and the current directory then stay
    // as they were.
    if (path.isEmpty())
        return;
    // The current directory belongs to the whole process, so relative paths used anywhere
    // afterwards resolve against the log's folder.
    QDir::setCurrent(QFileInfo(path).absolutePath());
    SetLogText(path);
}

void CPXPageAdditional::SetLogText(const QString& path) {
    m_pEditLog->setText(path);
    m_pEditLog->setCursorPosition(0); // show the start of a long path, not its end
}

void CPXPageAdditional::SetLogFilePicker(LogFilePicker picker) {
    // An empty picker brings the standard dialog back, so m_logFilePicker can be called without a
    // check; calling an empty std::function would throw.
    m_logFilePicker = picker ? std::move(picker) : LogFilePicker(DefaultLogFilePicker);
}

bool CPXPageAdditional::IsMatchModeChecked() const {
    // One button answers for both, since the two exclude each other: false means the files-differ
    // mode.
    return m_pRadioMatch->isChecked();
}

bool CPXPageAdditional::IsByContentChecked() const {
    return m_pCheckContent->isChecked();
}

bool CPXPageAdditional::IsBySizeChecked() const {
    return m_pCheckSize->isChecked();
}

bool CPXPageAdditional::IsByDateChecked() const {
    return m_pCheckDate->isChecked();
}

QString CPXPageAdditional::GetLogFileText() const {
    return m_pEditLog->text();
}

bool CPXPageAdditional::OnEnterKey(QObject* watched) {
    if (watched != m_pBrowseLog)
        return false;
    OnBrowseLogFile();
    // Returned even when the dialog was cancelled, so Enter on the browse button does not start a
    // comparison.
    return true;
}
