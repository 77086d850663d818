#pragma once

#include "PXPage.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

/// The folder page ("Выбор папок и файлов"): the file mask, the folder to check and the folder to
/// search in, each an editable combo box with a history kept in the settings file, and the
/// subfolder switch. Controls carry their control numbers as objectName ("1007", "1008", ...).
class CPXPageSelectFolder : public CPXPage {
    Q_OBJECT

public:
    /// Opens a folder picker with the given parent and title; an empty result means cancelled.
    using FolderPicker = std::function<QString(QWidget* parent, const QString& title)>;

    /// Builds the controls at their template places; loads nothing (see OnInitDialog).
    explicit CPXPageSelectFolder(QWidget* parent = nullptr);
    ~CPXPageSelectFolder() override;

    /// Called once by the property sheet after creating the page: defaults, then the stored
    /// histories and the subfolder switch. Returns true.
    bool OnInitDialog();
    /// Puts "*.*", "/" and "/" into the three combo boxes (each committed to its history) and
    /// checks the subfolder switch. Writes nothing.
    void SetDefaults();
    /// Enables or disables the three combo boxes, the subfolder switch and both browse buttons.
    void EnableControls(bool bEnable);
    /// Commits the typed texts to the histories and writes the histories and the subfolder
    /// switch to section "Compare files".
    void SaveSettings();

    /// Makes the combo box's current text its selected history entry: a known text (first
    /// match; letter case ignored in the mask, folders matched exactly) is selected where it is,
    /// a new one is inserted at the top.
    void CommitComboText(QComboBox* combo);
    /// Makes `text` the combo box's selected entry at the top of its history: an entry of
    /// exactly that text moves up from where it was, a new one is inserted (folders given on
    /// the command line; folder names differ by letter case on Linux).
    void PutFirstInHistory(QComboBox* combo, const QString& text);
    /// Replaces the combo box's list with the history stored under `prefix` in `section`, when
    /// one is stored (prefix + "Selected" greater than -2).
    void LoadComboHistory(QComboBox* combo, const char* section, const char* prefix);
    /// Writes the first ten entries and the selected position under `prefix` in `section`.
    void SaveComboHistory(QComboBox* combo, const char* section, const char* prefix);
    /// Asks for a folder and, when one is chosen, makes it the combo box's committed text.
    /// The focus returns to where it was either way.
    void BrowseForFolder(QComboBox* combo);
    /// Replaces the folder picker (QFileDialog::getExistingDirectory by default).
    void SetFolderPicker(FolderPicker picker);

    /// The text of the mask field (1007).
    QString GetMaskText() const;
    /// The text of the folder-to-check field (1008).
    QString GetCheckFolderText() const;
    /// The text of the folder-to-search-in field (1012).
    QString GetSearchFolderText() const;
    /// Whether the subfolder switch (1010) is checked.
    bool IsSubfoldersChecked() const;

    /// The mask combo box (1007).
    QComboBox* GetMaskCombo() const { return m_pComboName; }
    /// The folder-to-check combo box (1008).
    QComboBox* GetCheckFolderCombo() const { return m_pComboCheckFolder; }
    /// The folder-to-search-in combo box (1012).
    QComboBox* GetFindFolderCombo() const { return m_pComboFindFolder; }

protected:
    /// Keeps the combo boxes stretched and the browse buttons at the right edge (the page's
    /// anchors), leaving an edit field without a selection as it was.
    void resizeEvent(QResizeEvent* event) override;
    /// Enter on a browse button opens its picker.
    bool OnEnterKey(QObject* watched) override;
    /// Takes folders dragged onto a folder field (text/uri-list) as that field's committed
    /// text; routes Enter as every page does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void PlaceControls();
    void AcceptFolderDrops(QComboBox* combo);
    QComboBox* FolderComboOf(QObject* watched) const;
    bool HandleFolderDrag(QComboBox* combo, QEvent* event);
    void OnBrowseCheckFolder();
    void OnBrowseFindFolder();

    QComboBox* m_pComboName = nullptr;        ///< 1007, history "ComboName"
    QComboBox* m_pComboCheckFolder = nullptr; ///< 1008, history "ComboCheckFolder"
    QComboBox* m_pComboFindFolder = nullptr;  ///< 1012, history "ComboFindFolder"
    QPushButton* m_pBrowseCheck = nullptr;    ///< 1009
    QPushButton* m_pBrowseFind = nullptr;     ///< 1013
    QCheckBox* m_pCheckSubfolders = nullptr;  ///< 1010
    QLabel* m_pLabelName = nullptr;           ///< "&Имя:"
    QLabel* m_pLabelCheck = nullptr;          ///< "Пров&ерить:"
    QLabel* m_pLabelFind = nullptr;           ///< "Ис&кать в:"
    FolderPicker m_folderPicker;              ///< the folder dialog, replaceable for tests
};
