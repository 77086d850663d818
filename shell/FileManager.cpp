/*
 * Talks to the desktop's file manager over D-Bus without waiting for its reply. The three
 * FileManagerShow functions differ only in the method name they pass to CallFileManager, which
 * turns paths into URIs, sends them and reports through a callback. ShowInContainingFolders uses
 * that callback to open folders with their default application when the call fails.
 */
#include "shell/FileManager.h"

#include "shell/DeepPath.h"
#include "shell/FileUri.h"
#include "shell/ShellOpen.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

// The service and its interface share this name, so it is passed for both.
const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kObject = QStringLiteral("/org/freedesktop/FileManager1");

// Long enough for a file manager that is started on demand; the window never waits for it.
int g_timeoutMs = 10000;

void CallFileManager(const QString& method, const std::vector<std::string>& paths, QObject* context,
                     FileManagerReply reply) {
    const QStringList uris = PathsToUris(paths);
    // Here the reply runs before the function returns, so callers must be ready for it at once.
    if (uris.isEmpty() || !FileManagerAvailable()) {
        if (reply)
            reply(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kService, method);
    // The interface expects a startup id as its second argument.
    call << uris << QString();
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, g_timeoutMs);
    // The watcher lives with the context: gone with it, and the reply never runs then.
    QObject* owner = context != nullptr ? context : QCoreApplication::instance();
    auto* watcher = new QDBusPendingCallWatcher(pending, owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner,
                     [watcher, reply = std::move(reply)] {
                         // A time-out arrives as an error too, so it gives false like a refusal.
                         const bool answered = !watcher->isError();
                         // The watcher is still sending its signal here, so its deletion is left
                         // to the event loop.
                         watcher->deleteLater();
                         if (reply)
                             reply(answered);
                     });
}

} // namespace

bool FileManagerAvailable() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus there is no interface object to ask.
    QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (daemon == nullptr)
        return false;
    if (daemon->isServiceRegistered(kService).value())
        return true;
    // A file manager that is not running still counts if the bus can start it; the call itself
    // then does so.
    return daemon->activatableServiceNames().value().contains(kService);
}

void FileManagerShowItems(const std::vector<std::string>& paths, QObject* context,
                          FileManagerReply reply) {
    CallFileManager(QStringLiteral("ShowItems"), paths, context, std::move(reply));
}

void FileManagerShowFolders(const std::vector<std::string>& paths, QObject* context,
                            FileManagerReply reply) {
    CallFileManager(QStringLiteral("ShowFolders"), paths, context, std::move(reply));
}

void FileManagerShowItemProperties(const std::vector<std::string>& paths, QObject* context,
                                   FileManagerReply reply) {
    CallFileManager(QStringLiteral("ShowItemProperties"), paths, context, std::move(reply));
}

// Affects calls made from now on; those already sent keep their time-out.
int SetFileManagerTimeout(int milliseconds) {
    const int old = g_timeoutMs;
    g_timeoutMs = milliseconds;
    return old;
}

void ShowInContainingFolders(const std::vector<std::string>& paths, QObject* context,
                             ShownFoldersReply reply) {
    // The file manager would be asked for paths it cannot reach: those get their folder opened.
    const auto tooLong = [](const std::string& path) {
        return PathTooLongForSystem(AbsolutePath(path));
    };
    // If this stays empty, the call is answered with false at once and all the paths take the
    // fallback below.
    std::vector<std::string> asked;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(asked),
                 [&tooLong](const std::string& path) { return !tooLong(path); });
    // The lambda keeps copies of the paths and the reply, because it may run long after this
    // function has returned.
    FileManagerShowItems(asked, context, [paths, tooLong, reply = std::move(reply)](bool answered) {
        std::vector<FileOpFailure> failed;
        for (const std::string& path : paths) {
            // After a good answer only the paths that were not sent are left to handle.
            if (answered && !tooLong(path))
                continue;
            FileOpFailure failure{FolderOfPath(AbsolutePath(path)), {}, {}};
            // Without a folder part there is nothing to open, so the entry goes into the failures
            // with an empty reason.
            if (!failure.path.empty() &&
                OpenPathWithDefault(failure.path, &failure.reason, &failure.detail))
                continue;
            // "/a/x" and "/a/y" both lead to "/a/"; it is tried for both but reported once.
            const bool listed =
                std::any_of(failed.begin(), failed.end(),
                            [&failure](const auto& f) { return f.path == failure.path; });
            if (!listed)
                failed.push_back(std::move(failure));
        }
        if (reply)
            reply(failed);
    });
}
