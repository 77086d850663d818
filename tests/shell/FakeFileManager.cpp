/*
 * Serves a small D-Bus interface to tests from a separate thread, so that a test thread blocked in
 * a call can still be answered. Start moves the object to that thread and exports its slots on a
 * named connection of its own; each slot logs its call under a mutex and then answers as the
 * atomic m_answer says. Stop withdraws the service and brings the object back to the application's
 * thread.
 */
#include "FakeFileManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDeadlineTimer>
#include <QThread>

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const char* const kConnection = "pvtest-file-manager";

} // namespace

CFakeFileManager::CFakeFileManager() = default;

CFakeFileManager::~CFakeFileManager() {
    Stop();
}

bool CFakeFileManager::Start() {
    m_pThread = new QThread;
    m_pThread->start();
    moveToThread(m_pThread);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                        QString::fromLatin1(kConnection));
    m_bStarted = bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this,
                                    QDBusConnection::ExportAllSlots) &&
                 bus.registerService(kService);
    return m_bStarted;
}

void CFakeFileManager::Stop() {
    // The destructor calls Stop too, so a second call has to do nothing.
    if (m_pThread == nullptr)
        return;
    QDBusConnection bus(QString::fromLatin1(kConnection));
    bus.unregisterService(kService);
    bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    QDBusConnection::disconnectFromBus(QString::fromLatin1(kConnection));
    // Wait until the bus has forgotten the name, so the next test sees no file manager.
    QDeadlineTimer deadline(10000);
    while (QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value() &&
           !deadline.hasExpired())
        QThread::msleep(10);
    QThread* home = QCoreApplication::instance()->thread();
    // An object can be moved only from the thread it lives in, so the move is sent there; blocking
    // makes sure that it is done before quit() ends that thread's event loop.
    QMetaObject::invokeMethod(
        this, [this, home] { moveToThread(home); }, Qt::BlockingQueuedConnection);
    m_pThread->quit();
    m_pThread->wait();
    delete m_pThread;
    m_pThread = nullptr;
    m_bStarted = false;
}

std::vector<CFakeFileManager::Call> CFakeFileManager::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void CFakeFileManager::ShowFolders(const QStringList& uris, const QString&) {
    Log("ShowFolders", uris);
}

void CFakeFileManager::ShowItems(const QStringList& uris, const QString&) {
    Log("ShowItems", uris);
}

void CFakeFileManager::ShowItemProperties(const QStringList& uris, const QString&) {
    Log("ShowItemProperties", uris);
}

void CFakeFileManager::Log(const char* method, const QStringList& uris) {
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back({QString::fromLatin1(method), uris});
    }
    switch (m_answer.load()) {
    // Nothing to do here: QtDBus sends the empty success reply itself once the slot returns.
    case Answer::Reply:
        break;
    case Answer::Fail:
        sendErrorReply(QDBusError::Failed, QStringLiteral("the test file manager refuses"));
        break;
    case Answer::Hang:
        // The reply is promised and never sent.
        setDelayedReply(true);
        break;
    }
}
