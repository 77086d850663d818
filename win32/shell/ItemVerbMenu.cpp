#include "ItemVerbMenu.h"

#include "ShellItemCheck.h"
#include "settings/platform/windows/WideText.h"
#include "shell/CommonFolder.h"

#include <cstring>

namespace {

// The full path of `path`; empty when it has none.
std::wstring FullPath(const std::wstring& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return std::wstring();
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    full.resize(length < needed ? length : 0);
    return full;
}

// The length of the root of `path`: a share "\\server\share\" or a drive "C:\"; 0 when the root
// is the whole path.
std::size_t RootLength(const std::wstring& path) {
    std::size_t end = std::wstring::npos;
    if (path.compare(0, 2, L"\\\\") == 0) {
        const std::size_t server = path.find(L'\\', 2);
        if (server != std::wstring::npos)
            end = path.find(L'\\', server + 1);
    } else if (path.size() > 2) {
        end = path.find(L'\\', 2);
    }
    if (end == std::wstring::npos || end + 1 >= path.size())
        return 0;
    return end + 1;
}

bool Parse(IShellFolder* folder, HWND owner, const std::wstring& name, PIDLIST_RELATIVE* pidl) {
    std::wstring text = name; // ParseDisplayName takes a writable string
    return SUCCEEDED(
               folder->ParseDisplayName(owner, nullptr, text.data(), nullptr, pidl, nullptr)) &&
           *pidl != nullptr && (*pidl)->mkid.cb != 0;
}

} // namespace

bool InvokeShellCommand(IContextMenu* menu, HWND owner, UINT offset) {
    if (menu == nullptr)
        return false;
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = owner;
    info.lpVerb = MAKEINTRESOURCEA(offset);
    info.nShow = SW_SHOWNORMAL;
    return menu->InvokeCommand(&info) == S_OK;
}

bool CItemVerbMenu::BuildMenu(const std::vector<std::string>& paths) {
    ReleaseMenu();
    m_bRefusedSubfolders = false;
    std::vector<std::wstring> full;
    for (const std::string& path : paths) {
        std::wstring absolute = FullPath(WideText(path));
        if (!absolute.empty())
            full.push_back(std::move(absolute));
    }
    IShellFolder* desktop = nullptr;
    IShellFolder* root = nullptr;
    PIDLIST_RELATIVE rootList = nullptr;
    std::vector<PIDLIST_RELATIVE> items;
    bool built = false;
    // The items are taken relative to their common folder, so that items of one folder are
    // single names there: some shells (wine's) read only the first element of a longer list,
    // which would make a file's command act on its topmost folder. Without a common folder the
    // first path's drive or share root is the folder.
    std::vector<std::string> utf8;
    for (const std::wstring& path : full)
        utf8.push_back(Utf8Text(path));
    const std::size_t commonLength = WideText(FindCommonFolder(utf8).folder).size();
    const std::size_t rootLength =
        full.empty() ? 0 : (commonLength > 0 ? commonLength : RootLength(full.front()));
    if (rootLength != 0 && SUCCEEDED(SHGetDesktopFolder(&desktop)) && desktop != nullptr &&
        Parse(desktop, m_hwndOwner, full.front().substr(0, rootLength), &rootList) &&
        SUCCEEDED(desktop->BindToObject(rootList, nullptr, IID_IShellFolder,
                                        reinterpret_cast<void**>(&root))) &&
        root != nullptr) {
        for (const std::wstring& path : full) {
            PIDLIST_RELATIVE item = nullptr;
            // Paths on another root than the first one's are not the root's items.
            if (path.size() > rootLength &&
                _wcsnicmp(path.c_str(), full.front().c_str(), rootLength) == 0 &&
                Parse(root, m_hwndOwner, path.substr(rootLength), &item))
                items.push_back(item);
            else if (item != nullptr)
                CoTaskMemFree(item);
        }
        std::vector<std::wstring> names;
        for (const std::wstring& path : full) {
            if (path.size() > rootLength)
                names.push_back(path.substr(rootLength));
        }
        // Items in subfolders are lists of several elements, which not every shell takes whole.
        if (items.size() == full.size() && AnyInSubfolder(names) &&
            !ShellTakesItemsAs(root, m_hwndOwner, items, full)) {
            m_bRefusedSubfolders = true;
            for (PIDLIST_RELATIVE item : items)
                CoTaskMemFree(item);
            items.clear();
        }
        IContextMenu* menu = nullptr;
        if (!items.empty() &&
            SUCCEEDED(root->GetUIObjectOf(
                m_hwndOwner, static_cast<UINT>(items.size()),
                const_cast<LPCITEMIDLIST*>(reinterpret_cast<LPITEMIDLIST*>(items.data())),
                IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu))) &&
            menu != nullptr) {
            menu->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(&m_pMenu2));
            menu->Release();
        }
        if (m_pMenu2 != nullptr) {
            m_hMenu = CreatePopupMenu();
            built =
                m_hMenu != nullptr &&
                SUCCEEDED(m_pMenu2->QueryContextMenu(m_hMenu, 0, 1, kLastShellCommand, CMF_NORMAL));
        }
    }
    if (root != nullptr)
        root->Release();
    if (desktop != nullptr)
        desktop->Release();
    if (rootList != nullptr)
        CoTaskMemFree(rootList);
    for (PIDLIST_RELATIVE item : items)
        CoTaskMemFree(item);
    m_bValid = built;
    if (!built)
        ReleaseMenu();
    return built;
}

int CItemVerbMenu::FindVerbCommand(const std::string& verb) {
    if (m_pMenu2 == nullptr)
        return -1;
    // The shell's commands are numbered from the first offset; past the last one each ask
    // fails at once.
    for (UINT offset = 0; offset <= kLastShellCommand; ++offset) {
        char name[128] = {};
        if (FAILED(m_pMenu2->GetCommandString(offset, GCS_VERBA, nullptr, name, sizeof name)))
            continue;
        name[sizeof name - 1] = '\0';
        if (verb == name)
            return static_cast<int>(offset);
    }
    return -1;
}

bool CItemVerbMenu::InvokeVerb(const std::string& verb) {
    const int offset = FindVerbCommand(verb);
    return offset >= 0 && InvokeCommandOffset(offset);
}

bool CItemVerbMenu::InvokeCommandOffset(int offset) {
    return offset >= 0 && InvokeShellCommand(m_pMenu2, m_hwndOwner, static_cast<UINT>(offset));
}

void CItemVerbMenu::ReleaseMenu() {
    if (m_pMenu2 != nullptr)
        m_pMenu2->Release();
    m_pMenu2 = nullptr;
    if (m_hMenu != nullptr)
        DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    m_bValid = false;
}
