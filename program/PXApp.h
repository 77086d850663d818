#pragma once

#include <QApplication>
#include <QTranslator>

#include <memory>
#include <string>

class CPXMainFrame;
class CSettingsNotice;

/// The application: prepares the process-wide services (time locale, Russian texts of Qt's own
/// dialogs, the settings file and the results log's default, the icon theme), creates the main
/// window and shows it. One instance, created by main.
class CPXApp : public QApplication {
    Q_OBJECT

public:
    /// Constructs the Qt application from the program's name alone: main reads the program's
    /// own arguments, Qt gets none. Application name and window class are "pairview".
    CPXApp(int& argc, char** argv);
    /// Deletes the main window first (it stops a running comparison and waits for it).
    ~CPXApp() override;

    /// Sets up the process and creates and shows the main window, collapsed, at its saved
    /// placement. False when the window could not be created.
    bool InitInstance();
    /// The main window, or nullptr before InitInstance.
    CPXMainFrame* GetMainWnd() const { return m_pMainWnd.get(); }
    /// Opens the about dialog modally.
    void OnAppAbout();
    /// Fills the folder fields with folders from the command line (empty ones are skipped),
    /// each as the newest entry of its history, and shows the folder page when one was given.
    /// `leftOut` folders given beyond the two are named in the message pane once it is shown.
    void OpenStartFolders(const std::string& checkFolder, const std::string& searchFolder,
                          int leftOut = 0);
    /// The message pane's text for `given` folders on the command line, of which two are used.
    static QString LeftOutFoldersText(int given);
    /// The notice of an unwritable settings file; nullptr before InitInstance.
    CSettingsNotice* GetSettingsNotice() const { return m_pSettingsNotice; }

    /// The C library's LC_TIME name for a language name of the string table: "Russian" gives
    /// "ru_RU.UTF-8"; any other name is taken as it is.
    static std::string TimeLocaleFor(const std::string& name);
    /// Sets LC_TIME from a language name; an empty or unknown name leaves the locale as it is.
    static void SetTimeLocale(const std::string& name);

private:
    void LoadQtTranslation();
    void UseSettingsLocation();

    QTranslator m_qtTranslator;                   ///< Qt's own Russian texts (standard buttons)
    std::unique_ptr<CPXMainFrame> m_pMainWnd;     ///< the main window
    CSettingsNotice* m_pSettingsNotice = nullptr; ///< owned by the main window's status bar
    CSettingsNotice* m_pFoldersNotice = nullptr;  ///< the same, for folders left out
};
