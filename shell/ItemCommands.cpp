/*
 * Builds the list of item-menu commands for a set of paths and runs them by offset. The
 * constructor fills m_commands; FillMenu copies each command into a QMenu with its offset as the
 * action's data, and InvokeCommand turns an offset back into a verb for RunVerb to dispatch. The
 * methods behind the verbs work on m_paths and gather failures that go through Report to the
 * owner's hook. The list depends on the hooks and on the applications found, so an offset holds
 * only for the object that gave it, while a verb can be looked up in another.
 */
#include "shell/ItemCommands.h"

#include "shell/Clipboard.h"
#include "shell/DeepPath.h"
#include "shell/FailureMessage.h"
#include "shell/FileManager.h"
#include "shell/FileUri.h"
#include "shell/Links.h"
#include "shell/ShellOpen.h"
#include "shell/SystemErrors.h"

#include <QMenu>

#include <algorithm>

namespace {

const std::string kOpenWithPrefix = "openwith:";

QString Tr(const char* text) {
    return QString::fromUtf8(text);
}

QIcon ThemeIcon(const char* name) {
    return QIcon::fromTheme(QString::fromLatin1(name));
}

// Hands the failures to the owner's report hook; false when there were any. A free function,
// as the file manager's late replies outlive the commands.
bool ReportFailures(const ItemMenuHooks& hooks, const std::vector<FileOpFailure>& failed,
                    const char* what) {
    if (failed.empty())
        return true;
    // Without a report hook the failures still make the result false, only no text is shown.
    if (hooks.report)
        hooks.report(DescribeFailures(what, failed), FailureDetails(failed));
    return false;
}

// Moves the paths too long to be handed to another program out of `paths`, as failures.
std::vector<FileOpFailure> TakeTooLong(std::vector<std::string>& paths) {
    std::vector<FileOpFailure> tooLong;
    std::erase_if(paths, [&tooLong](const std::string& path) {
        if (!PathTooLongForSystem(path))
            return false;
        // The path is copied because erase_if drops the original; {a, long, b} leaves {a, b} in
        // `paths` and one failure for long.
        tooLong.push_back({path, kPathTooLongReason, {}});
        return true;
    });
    return tooLong;
}

} // namespace

CItemCommands::CItemCommands(std::vector<std::string> paths, ItemMenuHooks hooks)
    : m_paths(std::move(paths)), m_hooks(std::move(hooks)) {
    // Reads m_paths and m_hooks, which the initializer list has set by now.
    AddCommands();
}

void CItemCommands::AddCommands() {
    // "open" must come before the application entries: FillMenu creates their submenu when it
    // meets this verb, and an earlier entry would find a null submenu.
    m_commands.push_back({"open", Tr("&Открыть"), ThemeIcon("document-open"), false, false});
    if (!m_paths.empty()) {
        // The first path alone decides which applications are offered, so a mixed selection gets
        // those for the type of its first item.
        for (const AppChoice& app : ApplicationsForPath(m_paths.front()))
            m_commands.push_back({kOpenWithPrefix + app.id, app.name, app.icon, true, false});
    }
    m_commands.push_back({"opencontaining", Tr("Открыть содер&жащую объект папку"),
                          ThemeIcon("folder-open"), false, true});
    m_commands.push_back({"cut", Tr("&Вырезать"), ThemeIcon("edit-cut"), false, false});
    m_commands.push_back({"copy", Tr("&Копировать"), ThemeIcon("edit-copy"), false, true});
    m_commands.push_back({"link", Tr("Создать &ярлык"), ThemeIcon("insert-link"), false, false});
    // A missing hook shifts the later offsets. With no applications and both hooks, "rename" is 5,
    // "delete" 6 and "properties" 7; without the rename hook "delete" is 5 and "properties" 6.
    if (m_hooks.rename)
        m_commands.push_back(
            {"rename", Tr("Переи&меновать"), ThemeIcon("edit-rename"), false, false});
    if (m_hooks.trash)
        m_commands.push_back({"delete", Tr("&Удалить"), ThemeIcon("user-trash"), false, false});
    // The last command so far is "delete", "rename" or "link", depending on the hooks; marking
    // whichever it is keeps the separator right before "properties".
    m_commands.back().separatorAfter = true;
    m_commands.push_back(
        {"properties", Tr("Сво&йства"), ThemeIcon("document-properties"), false, false});
}

void CItemCommands::FillMenu(QMenu& menu) const {
    // Worked out ahead of the loop, as the submenu is enabled or disabled at "open", before its
    // entries are reached.
    const bool hasApps = std::any_of(m_commands.begin(), m_commands.end(),
                                     [](const Command& command) { return command.inOpenWith; });
    QMenu* openWith = nullptr;
    for (int offset = 0; offset < CommandCount(); ++offset) {
        const Command& command = m_commands[static_cast<std::size_t>(offset)];
        QMenu* target = command.inOpenWith ? openWith : &menu;
        QAction* action = target->addAction(command.icon, command.text);
        // The offset is how the caller gets from the chosen action back to the command, so it must
        // stay the index in m_commands.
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

int CItemCommands::CommandCount() const {
    return static_cast<int>(m_commands.size());
}

std::string CItemCommands::VerbAt(int offset) const {
    if (offset < 0 || offset >= CommandCount())
        return {};
    return m_commands[static_cast<std::size_t>(offset)].verb;
}

bool CItemCommands::InvokeCommand(int offset) const {
    // An offset out of range gives an empty verb, which ends here as false.
    const std::string verb = VerbAt(offset);
    return !verb.empty() && RunVerb(verb);
}

bool CItemCommands::RunVerb(const std::string& verb) const {
    const bool opens =
        verb == "open" || verb == "opencontaining" || verb.starts_with(kOpenWithPrefix);
    // Exactly 10 paths open without a question, 11 ask first. A refusal returns false like a
    // failure, but nothing is reported.
    if (opens && m_paths.size() > kOpenWithoutAsking && m_hooks.confirmOpen &&
        !m_hooks.confirmOpen(m_paths.size()))
        return false;
    if (verb == "open")
        return OpenAll();
    if (verb.starts_with(kOpenWithPrefix))
        return OpenWith(verb.substr(kOpenWithPrefix.size()));
    if (verb == "opencontaining")
        return ShowContainingFolders();
    if (verb == "cut" || verb == "copy")
        return PutOnClipboard(verb == "cut");
    // MakeLinks returns only the failures, so an empty result makes Report return true.
    if (verb == "link")
        return Report(MakeLinks(m_paths), "Не удалось создать ярлык для");
    // True means only that the hook was called; it returns nothing, so the outcome of the renaming
    // is not known here. The same goes for "delete" below.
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

bool CItemCommands::OpenAll() const {
    std::vector<FileOpFailure> failed;
    // A path that fails does not stop the ones after it; the failures are reported together at the
    // end.
    for (const std::string& path : m_paths) {
        FileOpFailure failure{path, {}, {}};
        if (!OpenPathWithDefault(path, &failure.reason, &failure.detail))
            failed.push_back(std::move(failure));
    }
    return Report(failed, "Не удалось открыть");
}

// One start of the application for all the files it can be given.
bool CItemCommands::OpenWith(const std::string& appId) const {
    std::vector<std::string> paths = m_paths;
    // The long paths have to be taken out first: OpenWithApplication refuses the whole set when
    // one path is too long, and the others would not open either.
    std::vector<FileOpFailure> failed = TakeTooLong(paths);
    if (!paths.empty()) {
        // One start covers all the files, so its failure is entered once, under the first path.
        FileOpFailure failure{paths.front(), {}, {}};
        if (!OpenWithApplication(appId, paths, &failure.reason, &failure.detail))
            failed.insert(failed.begin(), std::move(failure));
    }
    return Report(failed, "Не удалось открыть");
}

// A file manager pastes by path: a path too long for it stays off the clipboard, and is told.
bool CItemCommands::PutOnClipboard(bool cut) const {
    std::vector<std::string> paths = m_paths;
    const std::vector<FileOpFailure> tooLong = TakeTooLong(paths);
    // When every path is too long, PutFilesOnClipboard is not called at all.
    const bool put = !paths.empty() && PutFilesOnClipboard(paths, cut);
    // Report stands on the left of && so that the paths left out are told even when `put` is
    // false.
    return Report(tooLong, "Не удалось поместить в буфер обмена") && put;
}

// Both answer later: true once the request is on its way; failures are reported then.
bool CItemCommands::ShowContainingFolders() const {
    ShowInContainingFolders(m_paths, m_hooks.context,
                            [hooks = m_hooks](const std::vector<FileOpFailure>& failed) {
                                ReportFailures(hooks, failed, "Не удалось открыть папку");
                            });
    return true;
}

// The file manager is asked by path; for a path too long for it our own window, which reads
// the item by descriptor, is the only one that can show it.
bool CItemCommands::ShowProperties() const {
    std::vector<std::string> paths = m_paths;
    const std::vector<FileOpFailure> tooLong = TakeTooLong(paths);
    bool shownDeep = true;
    // The paths too long go to the owner's window if there is one, otherwise they are reported as
    // failures; the remaining paths take the route further down.
    if (!tooLong.empty() && m_hooks.properties) {
        std::vector<std::string> deep;
        for (const FileOpFailure& failure : tooLong)
            deep.push_back(failure.path);
        m_hooks.properties(deep);
    } else if (!tooLong.empty()) {
        shownDeep = Report(tooLong, "Не удалось показать свойства");
    }
    if (paths.empty())
        return shownDeep;
    // With neither an owner's window nor a file manager there is nothing to show the remaining
    // paths.
    if (!m_hooks.properties && !FileManagerAvailable())
        return false;
    // The hook is the fallback when the file manager does not answer. `paths` is copied into the
    // callback because this call returns before then.
    FileManagerShowItemProperties(paths, m_hooks.context, [hooks = m_hooks, paths](bool answered) {
        if (!answered && hooks.properties)
            hooks.properties(paths);
    });
    // Speaks for the long paths only, as the answer for the others is still to come.
    return shownDeep;
}

bool CItemCommands::Report(const std::vector<FileOpFailure>& failed, const char* what) const {
    return ReportFailures(m_hooks, failed, what);
}
