#include "shell/ItemCommands.h"

#include "shell/Clipboard.h"
#include "shell/FileManager.h"
#include "shell/FileUri.h"
#include "shell/Links.h"
#include "shell/ShellOpen.h"
#include "shell/SystemErrors.h"

#include <QMenu>

#include <algorithm>

namespace {

const std::string kOpenWithPrefix = "openwith:";
// More lines than this make a message box taller than the screen.
constexpr std::size_t kListedFailures = 10;

QString Tr(const char* text)
{
    return QString::fromUtf8(text);
}

QIcon ThemeIcon(const char* name)
{
    return QIcon::fromTheme(QString::fromLatin1(name));
}

// Hands the failures to the owner's report hook (the first few, one line each); false when
// there were any. A free function, as the file manager's late replies outlive the commands.
bool ReportFailures(const ItemMenuHooks& hooks, const std::vector<FileOpFailure>& failed,
                    const char* what)
{
    if (failed.empty())
        return true;
    if (hooks.report) {
        QStringList lines;
        for (std::size_t i = 0; i < failed.size() && i < kListedFailures; ++i) {
            const FileOpFailure& failure = failed[i];
            QString line = Tr(what) + QStringLiteral(" \"") + PathToText(failure.path) +
                           QLatin1Char('"');
            if (!failure.reason.empty())
                line += QStringLiteral(": ") + QString::fromStdString(failure.reason);
            lines << line;
        }
        if (failed.size() > kListedFailures)
            lines << QStringLiteral("…");
        hooks.report(lines.join(QLatin1Char('\n')), FailureDetails(failed));
    }
    return false;
}

} // namespace

CItemCommands::CItemCommands(std::vector<std::string> paths, ItemMenuHooks hooks)
    : m_paths(std::move(paths)), m_hooks(std::move(hooks))
{
    AddCommands();
}

void CItemCommands::AddCommands()
{
    m_commands.push_back({"open", Tr("&Открыть"), ThemeIcon("document-open"), false, false});
    if (!m_paths.empty()) {
        for (const AppChoice& app : ApplicationsForPath(m_paths.front()))
            m_commands.push_back({kOpenWithPrefix + app.id, app.name, app.icon, true, false});
    }
    m_commands.push_back({"opencontaining", Tr("Открыть содер&жащую объект папку"),
                          ThemeIcon("folder-open"), false, true});
    m_commands.push_back({"cut", Tr("&Вырезать"), ThemeIcon("edit-cut"), false, false});
    m_commands.push_back({"copy", Tr("&Копировать"), ThemeIcon("edit-copy"), false, true});
    m_commands.push_back({"link", Tr("Создать &ярлык"), ThemeIcon("insert-link"), false, false});
    if (m_hooks.rename)
        m_commands.push_back({"rename", Tr("Переи&меновать"), ThemeIcon("edit-rename"), false, false});
    if (m_hooks.trash)
        m_commands.push_back({"delete", Tr("&Удалить"), ThemeIcon("user-trash"), false, false});
    m_commands.back().separatorAfter = true;
    m_commands.push_back({"properties", Tr("Сво&йства"), ThemeIcon("document-properties"),
                          false, false});
}

void CItemCommands::FillMenu(QMenu& menu) const
{
    const bool hasApps = std::any_of(m_commands.begin(), m_commands.end(),
                                     [](const Command& command) { return command.inOpenWith; });
    QMenu* openWith = nullptr;
    for (int offset = 0; offset < CommandCount(); ++offset) {
        const Command& command = m_commands[static_cast<std::size_t>(offset)];
        QMenu* target = command.inOpenWith ? openWith : &menu;
        QAction* action = target->addAction(command.icon, command.text);
        action->setData(offset);
        if (command.verb == "open") {
            menu.setDefaultAction(action);
            // Without an application for the type the submenu is still there, disabled.
            openWith = menu.addMenu(Tr("Открыть с &помощью"));
            openWith->setEnabled(hasApps);
        }
        if (command.separatorAfter)
            menu.addSeparator();
    }
}

int CItemCommands::CommandCount() const
{
    return static_cast<int>(m_commands.size());
}

std::string CItemCommands::VerbAt(int offset) const
{
    if (offset < 0 || offset >= CommandCount())
        return {};
    return m_commands[static_cast<std::size_t>(offset)].verb;
}

bool CItemCommands::InvokeCommand(int offset) const
{
    const std::string verb = VerbAt(offset);
    return !verb.empty() && RunVerb(verb);
}

bool CItemCommands::RunVerb(const std::string& verb) const
{
    const bool opens = verb == "open" || verb == "opencontaining" ||
                       verb.starts_with(kOpenWithPrefix);
    if (opens && m_paths.size() > kOpenWithoutAsking && m_hooks.confirmOpen &&
        !m_hooks.confirmOpen(m_paths.size()))
        return false;
    if (verb == "open")
        return OpenAll();
    if (verb.starts_with(kOpenWithPrefix)) {
        FileOpFailure failure{m_paths.front(), {}, {}};
        if (OpenWithApplication(verb.substr(kOpenWithPrefix.size()), m_paths, &failure.reason,
                                &failure.detail))
            return true;
        return Report({failure}, "Не удалось открыть");
    }
    if (verb == "opencontaining")
        return ShowContainingFolders();
    if (verb == "cut" || verb == "copy")
        return PutFilesOnClipboard(m_paths, verb == "cut");
    if (verb == "link")
        return Report(MakeLinks(m_paths), "Не удалось создать ярлык для");
    if (verb == "rename" && m_hooks.rename) {
        m_hooks.rename();
        return true;
    }
    if (verb == "delete" && m_hooks.trash) {
        m_hooks.trash(m_paths);
        return true;
    }
    if (verb == "properties")
        return ShowProperties();
    return false;
}

bool CItemCommands::OpenAll() const
{
    std::vector<FileOpFailure> failed;
    for (const std::string& path : m_paths) {
        FileOpFailure failure{path, {}, {}};
        if (!OpenPathWithDefault(path, &failure.reason, &failure.detail))
            failed.push_back(std::move(failure));
    }
    return Report(failed, "Не удалось открыть");
}

// Both answer later: true once the request is on its way; failures are reported then.
bool CItemCommands::ShowContainingFolders() const
{
    ShowInContainingFolders(m_paths, m_hooks.context,
                            [hooks = m_hooks](const std::vector<std::string>& folders) {
                                std::vector<FileOpFailure> failed;
                                for (const std::string& folder : folders)
                                    failed.push_back({folder, {}, {}});
                                ReportFailures(hooks, failed, "Не удалось открыть папку");
                            });
    return true;
}

bool CItemCommands::ShowProperties() const
{
    if (!m_hooks.properties && !FileManagerAvailable())
        return false;
    FileManagerShowItemProperties(m_paths, m_hooks.context,
                                  [hooks = m_hooks, paths = m_paths](bool answered) {
                                      if (!answered && hooks.properties)
                                          hooks.properties(paths);
                                  });
    return true;
}

bool CItemCommands::Report(const std::vector<FileOpFailure>& failed, const char* what) const
{
    return ReportFailures(m_hooks, failed, what);
}
