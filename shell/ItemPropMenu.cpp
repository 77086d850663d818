/*
 * Shows the item commands as a popup menu and runs the one chosen. A build method creates the
 * CItemCommands, TrackMenu fills a temporary QMenu from it and invokes the picked offset, and
 * ReleaseAll returns the object to its empty state. Each build releases the previous one first, so
 * the object can be built again.
 */
#include "shell/ItemPropMenu.h"

#include "shell/FileUri.h"

#include <QMenu>
#include <QPointer>

CItemPropMenu::CItemPropMenu(QWidget* owner, ItemMenuHooks hooks)
    : m_pOwner(owner), m_hooks(std::move(hooks)) {}

CItemPropMenu::~CItemPropMenu() {
    ReleaseAll();
}

bool CItemPropMenu::BuildForItems(const std::string& folder,
                                  const std::vector<std::string>& names) {
    if (names.size() == 1)
        return BuildForFile(folder + names.front());
    ReleaseAll();
    // Set before the checks, while m_bReady is set only on success; after a failed build TrackMenu
    // therefore refuses to show anything.
    m_bAcquired = true;
    if (names.empty() || folder.empty() || !PathExists(folder))
        return false;
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        // One missing item fails the whole build, so the menu does not act on part of the
        // selection.
        if (name.empty() || !PathExists(folder + name))
            return false;
        paths.push_back(AbsolutePath(folder + name));
    }
    m_pMenu = std::make_unique<CItemCommands>(std::move(paths), m_hooks);
    m_bReady = true;
    return true;
}

bool CItemPropMenu::BuildForFile(const std::string& path) {
    ReleaseAll();
    m_bAcquired = true;
    const std::string absolute = AbsolutePath(path);
    if (!PathExists(absolute))
        return false;
    m_pMenu = std::make_unique<CItemCommands>(std::vector<std::string>{absolute}, m_hooks);
    m_bReady = true;
    return true;
}

bool CItemPropMenu::TrackMenu(int x, int y) {
    if (!m_bAcquired || !m_bReady || !m_pMenu)
        return false;
    // Stays -1 when the menu is dismissed, as real offsets start at 0.
    int chosen = -1;
    {
        QMenu menu(m_pOwner);
        m_pMenu->FillMenu(menu);
        const QAction* action = menu.exec(QPoint(x, y));
        // The action belongs to the menu, so only its number is carried out of this block.
        if (action != nullptr)
            chosen = action->data().toInt();
    }
    // The menu is gone before the command runs, as its dialogs may take a while.
    if (chosen >= 0)
        m_pMenu->InvokeCommand(chosen);
    return true;
}

void CItemPropMenu::ReleaseAll() {
    if (!m_bAcquired)
        return;
    m_pMenu.reset();
    m_bReady = false;
    m_bAcquired = false;
}
