#pragma once

#include <QDialog>

class CColorStatic;
class CLinkStatic;
class QLabel;
class QPlainTextEdit;

/// The about box: banner, title, description, version line, support block and the maker's
/// name as a link to the program's documentation. Closed by its caption's close button or Esc.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    /// Builds the dialog with all its texts; run it with exec().
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    /// The address the maker's link opens: the README beside the program when it is there (a
    /// build or a portable folder), else the installed one.
    static QString DocumentationUrl();

    CColorStatic* m_stVersion = nullptr;      ///< Version line, bold.
    CColorStatic* m_stSupport = nullptr;      ///< "Тех. поддержка:", bold.
    CColorStatic* m_stTitle = nullptr;        ///< "Pairview", bold, 24 px.
    CColorStatic* m_stDevelopment = nullptr;  ///< "Разработка", bold.
    CLinkStatic* m_lnkMaker = nullptr;        ///< The maker's name in the link colour, underlined.
    QLabel* m_pBanner = nullptr;              ///< The banner picture.
    QPlainTextEdit* m_pDescription = nullptr; ///< The description, read-only.
    QLabel* m_pSupportLines = nullptr; ///< The support lines beside "Тех. поддержка:".
    QLabel* m_pSettingsFile = nullptr; ///< Which settings file is in use.

private:
    void CreateControls();
    void LayOut();
    void OnInitDialog();
};
