/*
 * Shows how far content comparison has got, as a text and a bar in the status bar. Between Start
 * and Stop a timer calls Update, which polls the engine and hides both widgets outside the
 * comparing phase.
 */
#include "frame/ContentProgressPane.h"

#include "engine/compare/CompareEngine.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

CContentProgressPane::CContentProgressPane(QStatusBar* statusBar, const CCompareEngine& engine)
    : QObject(statusBar), m_engine(engine), m_pText(new QLabel(statusBar)),
      m_pBar(new QProgressBar(statusBar)) {
    m_pText->setTextFormat(Qt::PlainText);
    m_pBar->setRange(0, 100);
    m_pBar->setTextVisible(true);
    m_pBar->setMaximumWidth(160);
    // Keeps the bar no taller than the text beside it.
    m_pBar->setMaximumHeight(m_pText->sizeHint().height());
    statusBar->addPermanentWidget(m_pText);
    statusBar->addPermanentWidget(m_pBar);
    m_pText->hide();
    m_pBar->hide();
    m_timer.setInterval(kPeriodMs);
    connect(&m_timer, &QTimer::timeout, this, &CContentProgressPane::Update);
}

void CContentProgressPane::Start() {
    // The meter and the clock restart together, since the samples are timed by this clock; the
    // first Update must come after both.
    m_rate = CRateMeter();
    m_clock.start();
    m_timer.start();
    Update();
}

void CContentProgressPane::Stop() {
    m_timer.stop();
    m_pText->hide();
    m_pBar->hide();
}

void CContentProgressPane::Update() {
    const ContentProgress p = m_engine.GetContentProgress();
    // The state alone is not enough: until a total is known there is nothing to measure against.
    const bool comparing =
        m_engine.state.load() == Pairing && (p.bytesTotal > 0 || p.filesTotal > 0);
    if (!comparing) {
        m_pText->hide();
        m_pBar->hide();
        return;
    }
    m_rate.Add(static_cast<double>(m_clock.elapsed()) / 1000.0, p.bytesDone);
    m_pText->setText(QString::fromUtf8(StatusProgressText(p, m_rate.PerSecond())));
    m_pBar->setValue(PercentDone(p));
    m_pText->show();
    m_pBar->show();
}

QString CContentProgressPane::GetText() const {
    // isHidden reflects explicit hide calls, so this also works while the window itself is not
    // shown.
    return m_pText->isHidden() ? QString() : m_pText->text();
}

int CContentProgressPane::GetPercent() const {
    return m_pBar->value();
}

bool CContentProgressPane::IsShown() const {
    return !m_pText->isHidden();
}
