#pragma once

#include "PXPage.h"
#include "engine/IgnoreSequence.h"

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

/// The options page ("Дополнительно"): compare mode, the three criteria, the ignore list read
/// from section "Ignore" and the results log row. Controls carry their control numbers as
/// objectName ("1015", "1016", ...).
class CPXPageAdditional : public CPXPage {
    Q_OBJECT

public:
    /// Opens a save-file dialog with the given parent, caption and Qt filter; returns the chosen
    /// path, or an empty text when cancelled.
    using LogFilePicker =
        std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;

    /// Builds the controls at their template places; loads nothing (see OnInitDialog).
    explicit CPXPageAdditional(QWidget* parent = nullptr);
    ~CPXPageAdditional() override;

    /// Called once by the property sheet after creating the page: defaults, then the stored
    /// options, the window title and the ignore list. Returns true.
    bool OnInitDialog();
    /// Files-match mode, all criteria, log on with "<program folder>/Compare.log", every ignore
    /// item unchecked (the items stay). Writes nothing.
    void SetDefaults();
    /// For a run (false) disables every input; afterwards (true) enables them again, the ignore
    /// list and the log row each per its own condition.
    void EnableControls(bool bEnable);
    /// Writes the ignore checks ("IsOn" + id) and the options of section "Compare files".
    void SaveSettings();
    /// Replaces `destination` with copies of the checked ignore sequences, in list order.
    void GetCheckedIgnoreSequences(std::vector<IgnoreSequence>& destination) const;

    /// Sets the top-level window's title from the compare mode.
    void UpdateFrameTitle();
    /// Enables the ignore list and each of its items when comparison by content is checked.
    void UpdateIgnoreListState();
    /// Enables the log file field and its browse button when m_bSaveResults is set.
    void UpdateLogControls();
    /// Asks for a log file; on OK makes its folder the current directory and sets the field.
    void OnBrowseLogFile();
    /// Replaces the save-file dialog (QFileDialog::getSaveFileName by default).
    void SetLogFilePicker(LogFilePicker picker);

    /// Whether "Файлы совпадают" (1016) is checked.
    bool IsMatchModeChecked() const;
    /// Whether comparison by content (1018) is checked.
    bool IsByContentChecked() const;
    /// Whether comparison by size (1019) is checked.
    bool IsBySizeChecked() const;
    /// Whether comparison by date (1020) is checked.
    bool IsByDateChecked() const;
    /// The text of the log file field (1022).
    QString GetLogFileText() const;
    /// The log file field (1022).
    QLineEdit* GetLogEdit() const { return m_pEditLog; }
    /// The ignore list (1021): one checkable item per valid ignore entry.
    QListWidget* GetIgnoreList() const { return m_pIgnoreList; }

    bool m_bSaveResults = true; ///< write a results log; toggled by the main window's command 140

protected:
    /// Enter on the browse button opens the file dialog.
    bool OnEnterKey(QObject* watched) override;

private:
    void CreateControls();
    void PlaceControls();
    void LoadIgnoreList();
    void SetIgnoreItemsEnabled(bool bEnable);
    void SetLogText(const QString& path);

    QGroupBox* m_pGroupMode = nullptr;             ///< 1015
    QRadioButton* m_pRadioMatch = nullptr;         ///< 1016
    QRadioButton* m_pRadioDiffer = nullptr;        ///< 1017
    QLabel* m_pLabelCompareBy = nullptr;           ///< "Сравнить по:"
    QCheckBox* m_pCheckDate = nullptr;             ///< 1020
    QCheckBox* m_pCheckSize = nullptr;             ///< 1019
    QCheckBox* m_pCheckContent = nullptr;          ///< 1018
    QLabel* m_pLabelIgnore = nullptr;              ///< "Игнорировать символы:"
    QListWidget* m_pIgnoreList = nullptr;          ///< 1021
    QLabel* m_pLabelLog = nullptr;                 ///< 1024
    QLineEdit* m_pEditLog = nullptr;               ///< 1022
    QPushButton* m_pBrowseLog = nullptr;           ///< 1023
    std::vector<IgnoreSequence> m_ignoreSequences; ///< one record per list item, same index
    LogFilePicker m_logFilePicker;                 ///< the save dialog, replaceable for tests
};
