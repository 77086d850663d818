/*
 * Drives modal dialogs and popup menus from timers, so that a test can call a command that blocks
 * in its own event loop and still have its questions answered. CDialogAnswers looks every 5 ms for
 * an active message box, records what it says and closes it with the next queued answer.
 * ChooseFromPopup runs a one-off poll of its own for a menu.
 */
#include "DialogAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// What a title bar takes besides the title: the window icon and three buttons.
constexpr int kTitleBarButtons = 120;

} // namespace

CDialogAnswers::CDialogAnswers(QStringList answers) : m_answers(std::move(answers)) {
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(5);
    connect(m_pTimer, &QTimer::timeout, this, [this] { Check(); });
    m_pTimer->start();
}

CDialogAnswers::~CDialogAnswers() = default;

void CDialogAnswers::Check() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || box->property("pvAnswered").toBool())
        return;
    // The mark keeps a box still active at the next tick from being recorded again and using up a
    // second answer.
    box->setProperty("pvAnswered", true);
    m_seen << box->text();
    m_details << box->detailedText();
    // A box 400 wide with a title 300 wide gives 400 - (300 + 120) = -20.
    m_titleRoom << box->width() - (box->fontMetrics().horizontalAdvance(box->windowTitle()) +
                                   kTitleBarButtons);
    if (m_answers.isEmpty()) {
        ++m_nUnexpected;
        box->reject();
        return;
    }
    const QString answer = m_answers.takeFirst();
    if (answer.isEmpty() && box->defaultButton() != nullptr) {
        box->defaultButton()->click();
        return;
    }
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == answer) {
            button->click();
            return;
        }
    }
    ++m_nUnexpected;
    box->reject();
}

void ChooseFromPopup(const QString& text) {
    // Polls, as a menu asked for from the keyboard opens only once its key has been handled.
    auto* poll = new QTimer(qApp);
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, waited, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr && waited->elapsed() < 5000)
            return;
        // Stopped before the key click below: the chosen command may run a nested event loop,
        // where another tick would use the deleted `waited`.
        poll->stop();
        poll->deleteLater();
        delete waited;
        if (menu == nullptr)
            return;
        for (QAction* action : menu->actions()) {
            if (!text.isEmpty() && action->text() == text) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    poll->start(0);
}
