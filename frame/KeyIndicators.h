#pragma once

#include <QObject>
#include <QTimer>

class QLabel;
class QStatusBar;

/// The status bar's key indicator panes "CAP", "NUM" and "SCRL", each showing its text while
/// Caps Lock, Num Lock or Scroll Lock is on. The lock states are read from the X server (XKB);
/// where they cannot be read (offscreen, Wayland) the panes stay empty.
class CKeyIndicators : public QObject {
    Q_OBJECT

public:
    /// Lock states, one bit each.
    enum Lock : unsigned { CapsLock = 1, NumLock = 2, ScrollLock = 4 };

    /// Adds the three panes to the right of `statusBar`'s message pane.
    explicit CKeyIndicators(QStatusBar* statusBar);
    ~CKeyIndicators() override;

    /// Reads the lock states now and updates the panes.
    void Refresh();
    /// The lock states as bits of Lock; 0 when they cannot be read.
    static unsigned ReadLockStates();
    /// The text pane `index` (0 CAP, 1 NUM, 2 SCRL) shows now.
    QString PaneText(int index) const;

protected:
    /// Polls the lock states only while the status bar is shown.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStatusBar* m_pStatusBar;
    QLabel* m_pPanes[3] = {nullptr, nullptr, nullptr};
    QTimer m_poll; ///< catches lock changes made in other windows
};
