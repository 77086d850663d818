/*
 * Holds one text and puts it on the status bar once: immediately if the bar is visible, otherwise
 * from an event filter that waits for its Show event. Both entry points meet in ShowText, where
 * the first request wins; Display then picks the form, a permanent pane or a timed message.
 */
#include "program/SettingsNotice.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>

CSettingsNotice::CSettingsNotice(QStatusBar* statusBar)
    : QObject(statusBar), m_pStatusBar(statusBar) {}

QString CSettingsNotice::ShortText() {
    return QString::fromUtf8("Настройки не сохраняются");
}

QString CSettingsNotice::TextFor(const QString& path) {
    return QString::fromUtf8("Настройки не сохраняются: файл \"%1\" недоступен для записи.")
        .arg(path);
}

void CSettingsNotice::Show(const QString& path) {
    // Must be set before ShowText, which may call Display at once. After an earlier request the
    // flag stays untouched, so a waiting message keeps its form.
    if (!m_bAsked)
        m_bOwnPane = true;
    ShowText(TextFor(path));
}

void CSettingsNotice::ShowText(const QString& text) {
    if (m_bAsked || m_pStatusBar == nullptr)
        return;
    m_bAsked = true;
    m_strText = text;
    if (m_pStatusBar->isVisible())
        Display();
    else
        m_pStatusBar->installEventFilter(this);
}

bool CSettingsNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pStatusBar && event->type() == QEvent::Show) {
        // Removed first, so that hiding and showing the bar again adds no second pane.
        m_pStatusBar->removeEventFilter(this);
        Display();
    }
    return QObject::eventFilter(watched, event);
}

void CSettingsNotice::Display() {
    if (!m_bOwnPane) {
        m_pStatusBar->showMessage(m_strText, kShowMs);
        return;
    }
    // A pane of its own: a temporary message would hide the run's texts, and the whole sentence
    // with the file's path does not fit beside them.
    auto* pane = new QLabel(ShortText(), m_pStatusBar);
    pane->setObjectName(QStringLiteral("settingsNotice"));
    pane->setTextFormat(Qt::PlainText);
    pane->setToolTip(m_strText);
    pane->setFrameShape(QFrame::StyledPanel);
    pane->setFrameShadow(QFrame::Sunken);
    m_pStatusBar->addPermanentWidget(pane);
}
