#pragma once

#include "report/ProgressText.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class CCompareEngine;
class QLabel;
class QProgressBar;
class QStatusBar;

/// The status bar's progress of content comparison, beside the found count: the bytes compared
/// of those to compare, the rate and the time left, and a progress bar. Shown only while a run
/// compares contents; it asks the engine every 100 ms, so that it never slows the run.
class CContentProgressPane : public QObject {
    Q_OBJECT
public:
    /// How often the pane asks the engine.
    static constexpr int kPeriodMs = 100;

    /// Adds its text and bar to `statusBar` (on its right, before the panes added after it),
    /// hidden; `engine` must outlive the pane.
    CContentProgressPane(QStatusBar* statusBar, const CCompareEngine& engine);

    /// A run starts: the pane follows it until Stop.
    void Start();
    /// The run has ended: the pane is hidden.
    void Stop();
    /// Asks the engine now (the timer's work): shows or hides the pane and fills it in.
    void Update();

    /// The text shown now (empty while hidden), for tests.
    QString GetText() const;
    /// The bar's value now, 0 to 100, for tests.
    int GetPercent() const;
    /// Whether the pane is shown.
    bool IsShown() const;

private:
    const CCompareEngine& m_engine;
    QLabel* m_pText = nullptr;
    QProgressBar* m_pBar = nullptr;
    QTimer m_timer;
    QElapsedTimer m_clock;
    CRateMeter m_rate;
};
