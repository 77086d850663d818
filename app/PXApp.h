#pragma once

#include <QApplication>
#include <QTranslator>

#include <memory>
#include <string>

class CPXMainFrame;

/// The application: prepares the process-wide services (time locale, Russian texts of Qt's own
/// dialogs, the INI file beside the executable, the icon theme), creates the main window and
/// shows it. One instance, created by main.
class CPXApp : public QApplication {
    Q_OBJECT

public:
    /// Constructs the Qt application from the program's name alone: the program reads no
    /// command-line arguments.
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

    /// The C library's LC_TIME name for a language name of the string table: "Russian" gives
    /// "ru_RU.UTF-8"; any other name is taken as it is.
    static std::string TimeLocaleFor(const std::string& name);
    /// Sets LC_TIME from a language name; an empty or unknown name leaves the locale as it is.
    static void SetTimeLocale(const std::string& name);

private:
    void LoadQtTranslation();

    QTranslator m_qtTranslator;                ///< Qt's own Russian texts (standard buttons)
    std::unique_ptr<CPXMainFrame> m_pMainWnd;  ///< the main window
};
