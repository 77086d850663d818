#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QStatusBar;

/// Tells the user, once per run of the program, that the settings file cannot be written: a
/// short text in a pane of its own at the status bar's right end, with the whole sentence
/// naming the file as its tool tip, shown at once when the bar is shown or else as soon as it
/// first appears, and kept while the program runs. It covers none of the message pane's texts.
/// Other start-up notices (ShowText) go to the message pane for a while.
class CSettingsNotice : public QObject {
    Q_OBJECT

public:
    /// How long a notice given by ShowText stays in the message pane.
    static constexpr int kShowMs = 30000;

    /// A notice for the status bar of the main window.
    explicit CSettingsNotice(QStatusBar* statusBar);

    /// Shows the notice naming `path`; later calls do nothing.
    void Show(const QString& path);
    /// Shows `text` whole in the message pane for kShowMs (a notice of another start-up
    /// condition, such as folders left out), at once or when the bar first appears.
    void ShowText(const QString& text);
    /// The notice's whole text for a settings file (the pane's tool tip).
    static QString TextFor(const QString& path);
    /// The text the pane shows.
    static QString ShortText();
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
    bool m_bOwnPane = false; ///< the settings notice: a pane of its own, kept
};
