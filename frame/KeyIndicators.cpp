/*
 * Shows the lock keys' state in three status bar panes. An event filter on the status bar starts a
 * poll timer when the bar is shown and stops it when hidden; each tick runs Refresh, which reads
 * the states as a bit mask and sets or clears the labels. Index i means the same lock in the
 * texts, the indicator names, the panes and the mask.
 */
#include "KeyIndicators.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>
#include <qguiapplication_platform.h>

// Xlib defines macros (None, Bool, Status, ...) that clash with Qt: include it last.
#include <X11/XKBlib.h>

namespace {

constexpr const char* kPaneTexts[3] = {"CAP", "NUM", "SCRL"};
// These are the indicator names looked up on the X server, so they must match its spelling; their
// order must follow the bits of Lock.
constexpr const char* kIndicatorNames[3] = {"Caps Lock", "Num Lock", "Scroll Lock"};
constexpr int kPollMilliseconds = 300;

bool IndicatorOn(Display* display, const char* name) {
    // True means only if it exists: an unknown name gives 0 instead of creating a new atom on the
    // server.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0)
        return false;
    int on = 0;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on != 0;
}

} // namespace

CKeyIndicators::CKeyIndicators(QStatusBar* statusBar)
    : QObject(statusBar), m_pStatusBar(statusBar) {
    for (int i = 0; i < 3; ++i) {
        m_pPanes[i] = new QLabel(statusBar);
        m_pPanes[i]->setAlignment(Qt::AlignCenter);
        m_pPanes[i]->setFrameShape(QFrame::StyledPanel);
        m_pPanes[i]->setFrameShadow(QFrame::Sunken);
        const int width =
            m_pPanes[i]->fontMetrics().horizontalAdvance(QLatin1String(kPaneTexts[i]));
        // The width is reserved for the text, so the panes do not change size when a lock goes off
        // and the label empties.
        m_pPanes[i]->setMinimumWidth(width + 10);
        statusBar->addPermanentWidget(m_pPanes[i]);
    }
    m_poll.setInterval(kPollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &CKeyIndicators::Refresh);
    statusBar->installEventFilter(this);
}

CKeyIndicators::~CKeyIndicators() = default;

void CKeyIndicators::Refresh() {
    const unsigned states = ReadLockStates();
    for (int i = 0; i < 3; ++i) {
        const bool on = (states & (1u << i)) != 0;
        m_pPanes[i]->setText(on ? QLatin1String(kPaneTexts[i]) : QString());
    }
}

unsigned CKeyIndicators::ReadLockStates() {
    // nativeInterface gives null when Qt does not run on X11, and the result is then 0, the same
    // as all locks off.
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (display == nullptr)
        return 0;
    unsigned states = 0;
    for (int i = 0; i < 3; ++i) {
        if (IndicatorOn(display, kIndicatorNames[i]))
            states |= 1u << i;
    }
    return states;
}

QString CKeyIndicators::PaneText(int index) const {
    return index >= 0 && index < 3 ? m_pPanes[index]->text() : QString();
}

bool CKeyIndicators::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pStatusBar) {
        if (event->type() == QEvent::Show) {
            // Refreshes at once, because the first timer tick comes only after a full interval.
            Refresh();
            m_poll.start();
        } else if (event->type() == QEvent::Hide) {
            m_poll.stop();
        }
    }
    // The event is only observed; the base class lets it go on to the status bar.
    return QObject::eventFilter(watched, event);
}
