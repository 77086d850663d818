#include "program/SettingsNotice.h"

#include <QEvent>
#include <QStatusBar>

CSettingsNotice::CSettingsNotice(QStatusBar* statusBar)
    : QObject(statusBar), m_pStatusBar(statusBar) {}

QString CSettingsNotice::TextFor(const QString& path) {
    return QString::fromUtf8("Настройки не сохраняются: файл \"%1\" недоступен для записи.")
        .arg(path);
}

void CSettingsNotice::Show(const QString& path) {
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
        m_pStatusBar->removeEventFilter(this);
        Display();
    }
    return QObject::eventFilter(watched, event);
}

void CSettingsNotice::Display() {
    // A temporary message covers the pane's own texts only while it lasts.
    m_pStatusBar->showMessage(m_strText, kShowMs);
}
