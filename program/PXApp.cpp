#include "program/PXApp.h"

#include "about/AboutDlg.h"
#include "frame/PXMainFrame.h"
#include "lists/IconTheme.h"
#include "panel/PXDialogBar.h"
#include "panel/PXPageSelectFolder.h"
#include "panel/PXPropertySheet.h"
#include "program/SettingsNotice.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsLocation.h"
#include "shell/PathText.h"

#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>

#include <clocale>
#include <new>

CPXApp::CPXApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromUtf8(Str::AppTitle));
    // The desktop entry's name: task bars match the window to it.
    setDesktopFileName(QString::fromUtf8(Str::AppTitle));
}

CPXApp::~CPXApp() {
    SetProfileWriteFailureHandler(nullptr);
    m_pMainWnd.reset();
}

bool CPXApp::InitInstance() {
    // QApplication set every category from the environment; only the time texts are Russian.
    SetTimeLocale(Str::TimeLocaleName);
    // Type names of files (MIME comments) and Qt's standard texts come in Russian.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    LoadQtTranslation();
    UseSettingsLocation();
    EnsureIconTheme();

    try {
        ProfileReadSnapshot snapshot; // every setting read at creation checks the file once
        m_pMainWnd = std::make_unique<CPXMainFrame>();
    } catch (const std::exception&) {
        return false;
    }
    m_pSettingsNotice = new CSettingsNotice(m_pMainWnd->GetStatusBar());
    SetProfileWriteFailureHandler(
        [notice = QPointer<CSettingsNotice>(m_pSettingsNotice)](const std::string& path) {
            if (notice != nullptr)
                notice->Show(PathToText(path));
        });
    if (!ProfileFileIsWritable())
        m_pSettingsNotice->Show(PathToText(GetProfileFileName()));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/pairview-%1.png").arg(size), QSize(size, size));
    m_pMainWnd->setWindowIcon(icon);
    setWindowIcon(icon);
    connect(m_pMainWnd.get(), &CPXMainFrame::aboutRequested, this, &CPXApp::OnAppAbout);
    m_pMainWnd->show();
    return m_pMainWnd->windowHandle() != nullptr;
}

void CPXApp::UseSettingsLocation() {
    const SettingsLocation location = SettingsLocationForProgram(TextToPath(applicationFilePath()));
    PrepareSettingsLocation(location); // a folder that cannot be made shows as unwritable
    SetProfileFileName(location.profilePath);
    SetDefaultResultsLogPath(location.resultsLogPath);
    RemoveLeftoverProfileCopies();
}

QString CPXApp::LeftOutFoldersText(int given) {
    return QString::fromUtf8("Передано папок: %1; открыты первые две.").arg(given);
}

void CPXApp::OpenStartFolders(const std::string& checkFolder, const std::string& searchFolder,
                              int leftOut) {
    if (m_pMainWnd == nullptr)
        return;
    if (leftOut > 0) {
        m_pFoldersNotice = new CSettingsNotice(m_pMainWnd->GetStatusBar());
        m_pFoldersNotice->ShowText(LeftOutFoldersText(leftOut + 2));
    }
    CPXPageSelectFolder* page = m_pMainWnd->GetDialogBar()->GetPageSelectFolder();
    if (!checkFolder.empty())
        page->PutFirstInHistory(page->GetCheckFolderCombo(), PathToText(checkFolder));
    if (!searchFolder.empty())
        page->PutFirstInHistory(page->GetFindFolderCombo(), PathToText(searchFolder));
    // The folders given are shown, not left behind the other page.
    if (!checkFolder.empty() || !searchFolder.empty())
        m_pMainWnd->GetDialogBar()->GetSheet()->SetActivePage(page);
}

void CPXApp::OnAppAbout() {
    CAboutDlg dialog(m_pMainWnd.get());
    dialog.exec();
}

std::string CPXApp::TimeLocaleFor(const std::string& name) {
    // glibc knows no locale called "Russian" (its alias file maps the name to KOI8-R).
    if (name == "Russian")
        return "ru_RU.UTF-8";
    return name;
}

void CPXApp::SetTimeLocale(const std::string& name) {
    if (name.empty())
        return;
    std::setlocale(LC_TIME, TimeLocaleFor(name).c_str());
}

void CPXApp::LoadQtTranslation() {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (m_qtTranslator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                            QStringLiteral("_"), folder))
        installTranslator(&m_qtTranslator);
}
