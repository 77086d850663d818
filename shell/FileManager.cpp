#include "shell/FileManager.h"

#include "shell/FileUri.h"
#include "shell/ShellOpen.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kObject = QStringLiteral("/org/freedesktop/FileManager1");

// Long enough for a file manager that is started on demand; a dead one still cannot hang us.
constexpr int kCallTimeoutMs = 10000;

bool CallFileManager(const QString& method, const std::vector<std::string>& paths)
{
    const QStringList uris = PathsToUris(paths);
    if (uris.isEmpty() || !FileManagerAvailable())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kService, method);
    call << uris << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block,
                                                                  kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool FileManagerAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (daemon == nullptr)
        return false;
    if (daemon->isServiceRegistered(kService).value())
        return true;
    return daemon->activatableServiceNames().value().contains(kService);
}

bool FileManagerShowItems(const std::vector<std::string>& paths)
{
    return CallFileManager(QStringLiteral("ShowItems"), paths);
}

bool FileManagerShowFolders(const std::vector<std::string>& paths)
{
    return CallFileManager(QStringLiteral("ShowFolders"), paths);
}

bool FileManagerShowItemProperties(const std::vector<std::string>& paths)
{
    return CallFileManager(QStringLiteral("ShowItemProperties"), paths);
}

bool ShowInContainingFolder(const std::string& path)
{
    if (FileManagerShowItems({path}))
        return true;
    std::string folder = FolderOfPath(AbsolutePath(path));
    return !folder.empty() && OpenPathWithDefault(folder);
}
