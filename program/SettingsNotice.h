#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QStatusBar;

/// Tells the user, once per run of the program, that the settings file cannot be written: the
/// text goes to the message pane of the status bar, at once when the bar is shown or else as
/// soon as it first appears, and stays for a while before the pane's own texts come back.
class CSettingsNotice : public QObject {
    Q_OBJECT

public:
    /// How long the notice stays in the pane.
    static constexpr int kShowMs = 30000;

    /// A notice for the status bar of the main window.
    explicit CSettingsNotice(QStatusBar* statusBar);

    /// Shows the notice naming `path`; later calls do nothing.
    void Show(const QString& path);
    /// Shows `text` in its place, the same way (a notice of another start-up condition).
    void ShowText(const QString& text);
    /// The notice's text for a settings file.
    static QString TextFor(const QString& path);
    /// Whether the notice was asked for.
    bool WasShown() const { return m_bAsked; }

protected:
    /// Waits for the status bar's first appearance.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Display();

    QPointer<QStatusBar> m_pStatusBar;
    QString m_strText;
    bool m_bAsked = false;
};
