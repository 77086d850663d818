/*
 * Builds a modal box of fixed size that shows the program's name, version, support text, a
 * documentation link and the settings file in use. The constructor creates the controls, then
 * fills in fonts, link and path, then places them; each step uses what the one before it made.
 * Positions are written in dialog units and turned into pixels by the dialog's font, and a tall or
 * wide banner enlarges the whole box.
 */
#include "about/AboutDlg.h"

#include "about/ColorStatic.h"
#include "about/LinkStatic.h"
#include "res/Strings.h"
#include "settings/ProfileStore.h"
#include "shell/FileUri.h"
#include "shell/PathText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>

#ifndef PAIRVIEW_VERSION
#define PAIRVIEW_VERSION "1.0.0"
#endif
#ifndef PAIRVIEW_DOC_DIR
// Must stay a string literal without a trailing slash: DocumentationUrl() joins "/README.md" to it
// at compile time.
#define PAIRVIEW_DOC_DIR "/usr/local/share/doc/pairview"
#endif

namespace {

// Size of the dialog template, in dialog units.
constexpr int kDialogWidth = 308;
constexpr int kDialogHeight = 240; // 226 and a line naming the settings file
constexpr int kBannerBottom = 39;  // 7 + 32: controls below it move down if the picture is taller

QString Tr(const char* text) {
    return QString::fromUtf8(text);
}

// Dialog units of the dialog's font, as the template's coordinates are meant.
struct Units {
    explicit Units(const QFont& font) {
        const QFontMetrics metrics(font);
        const QString letters =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // Average letter width, rounded to the nearest pixel: 52 letters spanning 364 pixels give
        // 364 / 26 = 14, then (14 + 1) / 2 = 7.
        baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
        baseY = metrics.height();
    }
    // Multiplies before dividing to keep the fraction: with baseX 7, X(7) is 49 / 4 = 12, not 7 *
    // (7 / 4) = 7.
    int X(int dlu) const { return dlu * baseX / 4; }
    int Y(int dlu) const { return dlu * baseY / 8; }
    int baseX = 0;
    int baseY = 0;
};

} // namespace

// The banner lives in a static library: its resources must be registered by hand.
static void InitAboutResources() {
    // Has to run before CreateControls() loads the banner. Qt requires this macro outside any
    // namespace, so the function cannot move into the one above.
    Q_INIT_RESOURCE(about);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    InitAboutResources();
    setWindowTitle(Tr("О программе"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    CreateControls();
    OnInitDialog();
    LayOut();
}

// The controls are children of the dialog, so Qt deletes them with it.
CAboutDlg::~CAboutDlg() = default;

QString CAboutDlg::DocumentationUrl() {
    QString readme = QCoreApplication::applicationDirPath() + QStringLiteral("/README.md");
    if (!QFile::exists(readme))
        readme = QStringLiteral(PAIRVIEW_DOC_DIR "/README.md");
    return QString::fromStdString(PathToUri(TextToPath(readme)));
}

void CAboutDlg::CreateControls() {
    m_pBanner = new QLabel(this);
    m_pBanner->setPixmap(QPixmap(QStringLiteral(":/about/banner.png")));
    m_pBanner->setAlignment(Qt::AlignCenter);
    m_stTitle = new CColorStatic(this);
    m_stTitle->setText(QStringLiteral("Pairview"));
    m_stTitle->setAlignment(Qt::AlignCenter);
    m_pDescription = new QPlainTextEdit(this);
    m_pDescription->setReadOnly(true);
    m_pDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_stVersion = new CColorStatic(this);
    m_stVersion->setText(Tr("Версия ") + QStringLiteral(PAIRVIEW_VERSION));
    m_stSupport = new CColorStatic(this);
    m_stSupport->setText(Tr("Тех. поддержка:"));
    m_pSupportLines = new QLabel(this);
    m_pSupportLines->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pSupportLines->setText(Tr("Документация: README.md, по ссылке ниже\n"
                                "Сообщения об ошибках: раздел issues проекта\n"
                                "Исходные тексты: репозиторий проекта"));
    m_stDevelopment = new CColorStatic(this);
    m_stDevelopment->setText(Tr("Разработка"));
    m_lnkMaker = new CLinkStatic(this);
    m_lnkMaker->setText(Tr("Проект Pairview"));
    m_pSettingsFile = new QLabel(this);
    // Keeps a path with characters that look like markup from being read as rich text.
    m_pSettingsFile->setTextFormat(Qt::PlainText);
    m_pSettingsFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void CAboutDlg::OnInitDialog() {
    m_pDescription->setPlainText(QString::fromUtf8(Str::AboutDescription));
    m_stTitle->SetBold(true);
    m_stTitle->SetFontHeight(24);
    m_stVersion->SetBold(true);
    m_stSupport->SetBold(true);
    m_stDevelopment->SetBold(true);
    // The theme's link colour: a fixed blue is unreadable on a dark theme.
    m_lnkMaker->m_crText = palette().color(QPalette::Link);
    m_lnkMaker->SetUnderline(true);
    m_lnkMaker->m_strURL = DocumentationUrl();
    // Without a hover cursor CLinkStatic passes clicks on and never opens m_strURL.
    m_lnkMaker->SetHoverCursor(QCursor(Qt::PointingHandCursor));
    const QString settings = PathToText(GetProfileFileName());
    m_pSettingsFile->setText(Tr("Файл настроек: ") + settings);
    // The label has a fixed width, so the tooltip gives the whole path when the line is too long
    // for it.
    m_pSettingsFile->setToolTip(settings);
}

void CAboutDlg::LayOut() {
    const Units du(font());
    const QSize banner = m_pBanner->pixmap().size();
    // Extra height over the 32 units reserved for the picture: if those are 64 pixels, a 100-pixel
    // banner gives 36 and a 50-pixel one gives 0.
    const int shift = std::max(0, banner.height() - du.Y(32));
    const int width = std::max(du.X(kDialogWidth), banner.width() + 2 * du.X(7));
    const int inner = width - 2 * du.X(7);
    auto place = [&](QWidget* widget, int x, int y, int cx, int cy) {
        const int top = du.Y(y) + (y >= kBannerBottom ? shift : 0);
        // A cx of 0 is a placeholder: the caller then resizes the control to inner, which grows
        // with a wide banner.
        widget->setGeometry(du.X(x), top, du.X(cx), du.Y(cy));
    };
    m_pBanner->setGeometry(du.X(7), du.Y(7), inner, du.Y(32) + shift);
    place(m_stTitle, 7, 43, 0, 20);
    m_stTitle->resize(inner, m_stTitle->height());
    place(m_pDescription, 7, 67, 0, 87);
    m_pDescription->resize(inner, m_pDescription->height());
    place(m_stVersion, 7, 160, 294, 10);
    place(m_stSupport, 7, 175, 68, 10);
    place(m_pSupportLines, 76, 175, 222, 39);
    place(m_stDevelopment, 68, 212, 58, 8);
    place(m_lnkMaker, 122, 212, 138, 8);
    place(m_pSettingsFile, 7, 226, 0, 10);
    m_pSettingsFile->resize(inner, m_pSettingsFile->height());
    setFixedSize(width, du.Y(kDialogHeight) + shift);
}
