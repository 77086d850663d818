/*
 * Runs item commands by verb, without user interaction through a menu. BuildMenu creates the
 * commands, InvokeVerb looks up the verb's offset and passes it to InvokeCommandOffset, and both
 * lookups and runs fail until a build has succeeded.
 */
#include "shell/ItemVerbMenu.h"

#include "shell/FileUri.h"

CItemVerbMenu::CItemVerbMenu(QWidget* owner, ItemMenuHooks hooks)
    : m_pOwner(owner), m_hooks(std::move(hooks)) {}

bool CItemVerbMenu::BuildMenu(const std::vector<std::string>& paths) {
    ReleaseMenu();
    std::vector<std::string> kept;
    for (const std::string& path : paths) {
        const std::string absolute = AbsolutePath(path);
        // Missing paths are dropped and the rest kept: of three paths with one gone, the commands
        // work on two.
        if (PathExists(absolute))
            kept.push_back(absolute);
    }
    if (kept.empty())
        return false;
    m_pMenu2 = std::make_unique<CItemCommands>(std::move(kept), m_hooks);
    // No parent: the menu is never shown, and this object alone owns it.
    m_hMenu = std::make_unique<QMenu>();
    m_pMenu2->FillMenu(*m_hMenu);
    m_bValid = true;
    return true;
}

bool CItemVerbMenu::InvokeVerb(const std::string& verb) {
    // A verb whose hook is missing has no command, so it gives -1 and the call returns false.
    const int offset = FindVerbCommand(verb);
    return offset >= 0 && InvokeCommandOffset(offset);
}

int CItemVerbMenu::FindVerbCommand(const std::string& verb) const {
    if (!m_bValid || !m_pMenu2)
        return -1;
    for (int offset = 0; offset < m_pMenu2->CommandCount(); ++offset) {
        if (m_pMenu2->VerbAt(offset) == verb)
            return offset;
    }
    return -1;
}

bool CItemVerbMenu::InvokeCommandOffset(int offset) {
    return m_bValid && m_pMenu2 && m_pMenu2->InvokeCommand(offset);
}

void CItemVerbMenu::ReleaseMenu() {
    m_hMenu.reset();
    m_pMenu2.reset();
    m_bValid = false;
}
