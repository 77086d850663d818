/*
 * Shows the shell's context menu for one or more files and runs the command picked from it. A
 * build turns paths into ID lists, binds their folder and asks it for a menu object; TrackMenu
 * then fills a popup from that object, shows it and offers the choice to the owner's handler
 * before the shell. Filling, verb lookup, drawing and invoking share the object in m_pMenu, so it
 * must not be released while the menu is up. BeginBuild frees what the previous build held, and
 * the destructor frees the rest.
 */
#include "ItemPropMenu.h"

#include "ItemVerbMenu.h"
#include "ShellItemCheck.h"
#include "settings/platform/windows/WideText.h"

namespace {

constexpr wchar_t kHelperClass[] = L"ItemPropMenuCallbackHelper";
constexpr wchar_t kHelperTitle[] = L"ItemPropCallbackProcessor";

void FreeIdList(void* pidl) {
    if (pidl != nullptr)
        CoTaskMemFree(pidl);
}

// Takes the pointer by reference and nulls it, so that releasing it again does nothing.
template <class T> void ReleaseInterface(T*& pointer) {
    if (pointer != nullptr)
        pointer->Release();
    pointer = nullptr;
}

// The last element of an ID list (the list itself when it has one element or none).
LPITEMIDLIST LastElement(LPITEMIDLIST pidl) {
    // An ID list is a run of elements, each led by its size in bytes (cb), and ends with a cb of
    // 0. For drive, folder, file the loop stops at that zero with last on the file. The result
    // points into the list and must not be freed by itself.
    LPITEMIDLIST last = pidl;
    for (LPITEMIDLIST at = pidl; at->mkid.cb != 0;
         at = reinterpret_cast<LPITEMIDLIST>(reinterpret_cast<BYTE*>(at) + at->mkid.cb))
        last = at;
    return last;
}

// The full path of `path` (relative paths from the current folder).
std::wstring FullPath(const std::wstring& path) {
    // The first call returns the size with the closing NUL, the second the length without it: 9,
    // then 8 for C:\a.txt, and the resize drops the spare character. A second result that no
    // longer fits gives an empty string.
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return std::wstring();
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    full.resize(length < needed ? length : 0);
    return full;
}

// On success the caller owns the list in *pidl; the builds store it in a member, where ReleaseAll
// frees it.
bool Parse(IShellFolder* folder, HWND owner, const std::wstring& name, PIDLIST_RELATIVE* pidl) {
    std::wstring text = name; // ParseDisplayName takes a writable string
    return SUCCEEDED(
               folder->ParseDisplayName(owner, nullptr, text.data(), nullptr, pidl, nullptr)) &&
           *pidl != nullptr;
}

} // namespace

CItemPropMenu::CItemPropMenu(HWND owner)
    : m_hwndOwner(owner), m_hInstance(GetModuleHandleW(nullptr)) {}

CItemPropMenu::~CItemPropMenu() {
    ReleaseAll();
}

bool CItemPropMenu::BeginBuild() {
    // Cleared first, so that a build failing halfway leaves no menu to show.
    m_bReady = false;
    m_bRefusedSubfolders = false;
    ReleaseAll();
    // Set before the first object is requested: ReleaseAll does nothing without this flag, and a
    // half-finished build must still be freed.
    m_bAcquired = true;
    return SUCCEEDED(SHGetDesktopFolder(&m_pDesktop)) && m_pDesktop != nullptr;
}

bool CItemPropMenu::BuildForItems(const std::string& folder,
                                  const std::vector<std::string>& names) {
    if (names.size() == 1)
        return BuildForFile(folder + names.front());
    if (names.empty() || !BeginBuild())
        return false;
    PIDLIST_RELATIVE folderList = nullptr;
    if (!Parse(m_pDesktop, m_hwndOwner, WideText(folder), &folderList))
        return false;
    m_pidlFolder = reinterpret_cast<PIDLIST_ABSOLUTE>(folderList);
    if (FAILED(m_pDesktop->BindToObject(m_pidlFolder, nullptr, IID_IShellFolder,
                                        reinterpret_cast<void**>(&m_pFolder))) ||
        m_pFolder == nullptr)
        return false;
    // Sized up front with null entries, so that after a name fails to parse ReleaseAll can walk
    // the whole vector and free just the lists already made.
    m_ppidlItems.assign(names.size(), nullptr);
    std::vector<std::wstring> wideNames;
    std::vector<std::wstring> fullPaths;
    for (std::size_t i = 0; i < names.size(); ++i) {
        wideNames.push_back(WideText(names[i]));
        fullPaths.push_back(WideText(folder + names[i]));
        if (!Parse(m_pFolder, m_hwndOwner, wideNames.back(), &m_ppidlItems[i]))
            return false;
    }
    // Items in subfolders are lists of several elements, which not every shell takes whole.
    if (AnyInSubfolder(wideNames) &&
        !ShellTakesItemsAs(m_pFolder, m_hwndOwner, m_ppidlItems, fullPaths)) {
        // Lets the caller tell this refusal from the other failures, which return false too.
        m_bRefusedSubfolders = true;
        return false;
    }
    IContextMenu* menu = nullptr;
    if (FAILED(m_pFolder->GetUIObjectOf(
            m_hwndOwner, static_cast<UINT>(m_ppidlItems.size()),
            const_cast<LPCITEMIDLIST*>(reinterpret_cast<LPITEMIDLIST*>(m_ppidlItems.data())),
            IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu))) ||
        menu == nullptr)
        return false;
    // The richest interface the object offers: the menu's owner-drawn items need it.
    IContextMenu* upgraded = nullptr;
    if (SUCCEEDED(menu->QueryInterface(IID_IContextMenu3, reinterpret_cast<void**>(&upgraded))) ||
        SUCCEEDED(menu->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(&upgraded)))) {
        // QueryInterface gave upgraded a reference of its own, so the first one is given back and
        // a single one remains for ReleaseAll.
        menu->Release();
        menu = upgraded;
    }
    m_pMenu = menu;
    m_bReady = true;
    return true;
}

bool CItemPropMenu::BuildForFile(const std::string& path) {
    if (!BeginBuild())
        return false;
    const std::wstring full = FullPath(WideText(path));
    PIDLIST_RELATIVE list = nullptr;
    if (full.empty() || !Parse(m_pDesktop, m_hwndOwner, full, &list))
        return false;
    m_pidlFull = reinterpret_cast<PIDLIST_ABSOLUTE>(list);
    // The parent folder's list is the whole list ended just before its last element; a root
    // (a drive) has the desktop as its parent.
    LPITEMIDLIST last = LastElement(m_pidlFull);
    if (last == m_pidlFull) {
        m_pParentFolder = m_pDesktop;
        // Both members now point to the same object and ReleaseAll releases each of them, so the
        // second pointer needs its own reference.
        m_pDesktop->AddRef();
    } else {
        const USHORT saved = last->mkid.cb;
        // A zero size ends the list here for the length of the call: of drive, folder, file the
        // desktop binds drive, folder. The size has to be restored even when binding fails, and
        // before last is passed on as the item.
        last->mkid.cb = 0;
        const HRESULT bound = m_pDesktop->BindToObject(m_pidlFull, nullptr, IID_IShellFolder,
                                                       reinterpret_cast<void**>(&m_pParentFolder));
        last->mkid.cb = saved;
        if (FAILED(bound) || m_pParentFolder == nullptr)
            return false;
    }
    LPCITEMIDLIST item = last;
    if (FAILED(m_pParentFolder->GetUIObjectOf(m_hwndOwner, 1, &item, IID_IContextMenu, nullptr,
                                              reinterpret_cast<void**>(&m_pMenu))) ||
        m_pMenu == nullptr)
        return false;
    m_bReady = true;
    return true;
}

bool CItemPropMenu::FillMenu(HMENU menu) {
    if (!m_bAcquired || !m_bReady || m_pMenu == nullptr)
        return false;
    // Ids start at 1 because TrackPopupMenuEx returns 0 when nothing is chosen; id 1 is thus the
    // shell's offset 0.
    return SUCCEEDED(m_pMenu->QueryContextMenu(menu, 0, 1, kLastShellCommand, CMF_NORMAL));
}

std::string CItemPropMenu::GetVerb(UINT id) {
    if (!m_bReady || m_pMenu == nullptr || id == 0)
        return std::string();
    char verb[128] = {};
    // The shell counts its commands from 0, so id 5 asks for offset 4; id 0 was turned away above
    // because the subtraction would wrap around.
    if (FAILED(m_pMenu->GetCommandString(id - 1, GCS_VERBA, nullptr, verb, sizeof verb)))
        return std::string();
    verb[sizeof verb - 1] = '\0';
    return verb;
}

bool CItemPropMenu::TrackMenu(int x, int y) {
    if (!m_bAcquired || !m_bReady)
        return false;
    WNDCLASSW helper{};
    helper.style = CS_PARENTDC;
    helper.lpfnWndProc = &CItemPropMenu::ItemPropMenuWndProc;
    helper.hInstance = m_hInstance;
    helper.lpszClassName = kHelperClass;
    RegisterClassW(&helper);
    // The last argument hands m_pMenu to WM_CREATE, which stores it for the window procedure. The
    // window has no size and is not shown; it is there to receive the menu's messages.
    HWND window = CreateWindowExW(0, kHelperClass, kHelperTitle, WS_POPUPWINDOW, 0, 0, 0, 0,
                                  nullptr, nullptr, m_hInstance, m_pMenu);
    HMENU menu = CreatePopupMenu();
    UINT chosen = 0;
    // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND to the
    // helper window, which does not handle it.
    if (window != nullptr && menu != nullptr && FillMenu(menu))
        chosen = static_cast<UINT>(
            TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, window, nullptr));
    if (menu != nullptr)
        DestroyMenu(menu);
    if (window != nullptr)
        DestroyWindow(window);
    // A class can be unregistered only when none of its windows is left, so this comes after
    // DestroyWindow.
    UnregisterClassW(kHelperClass, m_hInstance);
    if (chosen != 0) {
        const std::string verb = GetVerb(chosen);
        // The handler is asked even when the command has no verb and the text is empty. Without a
        // handler, or when it returns false, the shell runs the command.
        if (!m_verbHandler || !m_verbHandler(verb))
            InvokeCommand(chosen - 1);
    }
    return true;
}

bool CItemPropMenu::InvokeCommand(UINT offset) {
    // The owner's window goes along, not the helper window, which TrackMenu has already destroyed
    // by this time.
    return InvokeShellCommand(m_pMenu, m_hwndOwner, offset);
}

void CItemPropMenu::ReleaseAll() {
    if (!m_bAcquired)
        return;
    FreeIdList(m_pidlFull);
    m_pidlFull = nullptr;
    ReleaseInterface(m_pMenu);
    ReleaseInterface(m_pParentFolder);
    ReleaseInterface(m_pFolder);
    ReleaseInterface(m_pDesktop);
    FreeIdList(m_pidlFolder);
    m_pidlFolder = nullptr;
    for (PIDLIST_RELATIVE item : m_ppidlItems)
        FreeIdList(item);
    m_ppidlItems.clear();
    m_bAcquired = false;
}

LRESULT CALLBACK CItemPropMenu::ItemPropMenuWndProc(HWND hwnd, UINT message, WPARAM wParam,
                                                    LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // Stored without a reference of its own: the CItemPropMenu holds the menu object for as
        // long as TrackMenu keeps this window.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(
                              reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams));
        break;
    case WM_INITMENUPOPUP:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_MENUCHAR: {
        auto* menu = reinterpret_cast<IContextMenu*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        IContextMenu3* menu3 = nullptr;
        if (menu != nullptr &&
            SUCCEEDED(menu->QueryInterface(IID_IContextMenu3, reinterpret_cast<void**>(&menu3)))) {
            LRESULT result = 0;
            const HRESULT handled = menu3->HandleMenuMsg2(message, wParam, lParam, &result);
            menu3->Release();
            // The reply depends on the message: 0 for WM_INITMENUPOPUP, the shell's own result for
            // WM_MENUCHAR, TRUE for drawing and measuring. If the shell fails the message, it goes
            // on to DefWindowProcW.
            if (SUCCEEDED(handled))
                return message == WM_INITMENUPOPUP ? 0 : (message == WM_MENUCHAR ? result : TRUE);
        } else if (menu != nullptr && message != WM_MENUCHAR) {
            // Without IContextMenu3 the older interface still draws its own items.
            IContextMenu2* menu2 = nullptr;
            if (SUCCEEDED(
                    menu->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(&menu2)))) {
                // HandleMenuMsg cannot hand back a result, and WM_MENUCHAR needs one, so that
                // message is kept out of this branch.
                const HRESULT handled = menu2->HandleMenuMsg(message, wParam, lParam);
                menu2->Release();
                if (SUCCEEDED(handled))
                    return message == WM_INITMENUPOPUP ? 0 : TRUE;
            }
        }
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
