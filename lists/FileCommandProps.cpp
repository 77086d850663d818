/*
 * Fills a read-only form with what the file system says about one path at the moment the window is
 * built; the values are not refreshed later. The constructor adds its rows through AddField, which
 * names each field after its label, and FieldText finds a field again by that name. ShowFor opens
 * such windows without waiting for them and leaves each to delete itself.
 */
#include "lists/FileCommandProps.h"

#include "lists/FileTypeCache.h"
#include "lists/ItemTexts.h"
#include "shell/DeepPath.h"
#include "shell/FileUri.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

namespace {

// A selection of thousands must not open thousands of windows.
constexpr std::size_t kMaxWindows = 10;

QString Tr(const char* text) {
    return QString::fromUtf8(text);
}

QString Local(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// Bit 0 tests 0400, the owner's read right, and each step shifts to the next lower one, so 0644
// gives "rw-r--r-- (0644)". The set-id and sticky bits show only in the octal part: 04755 gives
// "rwxr-xr-x (4755)".
QString PermissionText(mode_t mode) {
    static const char kLetters[] = "rwxrwxrwx";
    QString text;
    for (int bit = 0; bit < 9; ++bit)
        text += (mode & (0400 >> bit)) ? QLatin1Char(kLetters[bit]) : QLatin1Char('-');
    return text + QStringLiteral(" (%1)").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

// An id without an entry in the user or group database is shown as its number. The returned
// records belong to the C library and may be overwritten by a later lookup, so the names are
// copied into strings here.
QString OwnerText(uid_t uid, gid_t gid) {
    const passwd* user = ::getpwuid(uid);
    const group* team = ::getgrgid(gid);
    const QString userName =
        user != nullptr ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
    const QString groupName =
        team != nullptr ? QString::fromLocal8Bit(team->gr_name) : QString::number(gid);
    return userName + QStringLiteral(" : ") + groupName;
}

QString SizeText(const struct stat& info) {
    const auto size = static_cast<std::uint64_t>(info.st_size);
    return Local(FormatSizeText(size, false)) + Tr(" (%1 байт)").arg(size);
}

// A link that cannot be read gives an empty text; its row still appears in the form.
QString LinkTarget(const std::string& path) {
    std::string target;
    return ReadLinkTarget(path, &target) != 0 ? QString() : PathToText(target);
}

} // namespace

CFilePropertiesDlg::CFilePropertiesDlg(const std::string& path, QWidget* parent) : QDialog(parent) {
    const std::string name = NameOfPath(path);
    setWindowTitle(Tr("Свойства: ") + PathToText(name));
    auto* layout = new QVBoxLayout(this);
    m_pForm = new QFormLayout;
    layout->addLayout(m_pForm);
    AddField(Tr("Имя"), PathToText(name));
    AddField(Tr("Папка"), PathToText(FolderOfPath(path)));
    struct stat info {};
    // Read through the item's folder, so that an item at any depth shows its properties.
    if (StatEntry(path, &info) != 0) {
        // Name and folder come from the path alone, so they are shown even when the item is gone;
        // every other row needs `info`.
        AddField(Tr("Тип"), Tr("Объект не найден"));
    } else {
        // A link is described as itself, so one that points to a folder is not a folder here: it
        // gets the target row and also a size row, which holds the size of the link.
        const bool isFolder = S_ISDIR(info.st_mode);
        CFileTypeCache& types = CFileTypeCache::Instance();
        AddField(Tr("Тип"), QString::fromStdString(types.TypeName(types.TypeOf(name, isFolder))));
        if (S_ISLNK(info.st_mode))
            AddField(Tr("Цель ссылки"), LinkTarget(path));
        if (!isFolder)
            AddField(Tr("Размер"), SizeText(info));
        AddField(Tr("Изменен"), Local(FormatModifiedText(info.st_mtime)));
        AddField(Tr("Права"), PermissionText(info.st_mode));
        AddField(Tr("Владелец"), OwnerText(info.st_uid, info.st_gid));
    }
    auto* buttons = new QDialogButtonBox(this);
    // The reject role makes a click emit rejected(), which closes the dialog.
    buttons->addButton(Tr("Закрыть"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(std::max(sizeHint().width(), 380), sizeHint().height());
}

CFilePropertiesDlg::~CFilePropertiesDlg() = default;

// The object name is the key FieldText searches by, so two rows must not share a label. Putting
// the cursor at 0 shows the start of a text too long for the field.
void CFilePropertiesDlg::AddField(const QString& label, const QString& text) {
    auto* field = new QLineEdit(text, this);
    field->setReadOnly(true);
    field->setObjectName(label);
    field->setCursorPosition(0);
    m_pForm->addRow(label + QLatin1Char(':'), field);
}

QString CFilePropertiesDlg::FieldText(const QString& label) const {
    const auto* field = findChild<QLineEdit*>(label);
    return field != nullptr ? field->text() : QString();
}

void CFilePropertiesDlg::ShowFor(QWidget* parent, const std::vector<std::string>& paths) {
    for (std::size_t i = 0; i < paths.size() && i < kMaxWindows; ++i) {
        auto* dialog = new CFilePropertiesDlg(paths[i], parent);
        // show() returns at once and no pointer is kept, so closing must free the window. Until
        // then a non-null parent owns it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    }
}
