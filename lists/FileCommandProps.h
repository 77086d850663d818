#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QFormLayout;

/// Our own read-only properties window of one file or folder, for desktops whose file manager
/// shows none: name, folder, type, size, modified, permissions, owner.
class CFilePropertiesDlg : public QDialog {
    Q_OBJECT

public:
    /// Reads the properties of `path` (not following a symbolic link) into the window.
    CFilePropertiesDlg(const std::string& path, QWidget* parent = nullptr);
    ~CFilePropertiesDlg() override;

    /// The text of the field with label `label` ("Имя", "Папка", ...); empty when there is none.
    QString FieldText(const QString& label) const;

    /// Shows one window per path (the first few of a large selection), each closing on its own.
    static void ShowFor(QWidget* parent, const std::vector<std::string>& paths);

private:
    void AddField(const QString& label, const QString& text);

    QFormLayout* m_pForm = nullptr;
};
