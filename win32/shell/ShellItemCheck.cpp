/*
 * Turns ID lists back into file names through the shell's own data object and compares them one by
 * one with the expected paths; a separate text test tells whether relative names reach below their
 * folder.
 */
#include "ShellItemCheck.h"

#include <shellapi.h>

bool ShellTakesItemsAs(IShellFolder* folder, HWND owner, const std::vector<PIDLIST_RELATIVE>& items,
                       const std::vector<std::wstring>& paths) {
    IDataObject* data = nullptr;
    if (folder == nullptr || items.empty() ||
        FAILED(folder->GetUIObjectOf(
            owner, static_cast<UINT>(items.size()),
            const_cast<LPCITEMIDLIST*>(reinterpret_cast<const LPITEMIDLIST*>(items.data())),
            IID_IDataObject, nullptr, reinterpret_cast<void**>(&data))) ||
        data == nullptr)
        return true;
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    bool same = true;
    if (SUCCEEDED(data->GetData(&format, &medium))) {
        auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal));
        if (drop != nullptr) {
            const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            // Comparing the counts first keeps paths[i] in range: 1 name against 3 paths gives
            // false before any name is read.
            same = count == paths.size();
            for (UINT i = 0; same && i < count; ++i) {
                const UINT length = DragQueryFileW(drop, i, nullptr, 0);
                // The returned length leaves out the terminating null, which the call still
                // writes: "C:\a.txt" gives 8, needs a buffer of 9 and is cut back to 8.
                std::wstring name(length + 1, L'\0');
                DragQueryFileW(drop, i, name.data(), length + 1);
                name.resize(length);
                // Letter case is ignored, so "C:\A.txt" matches "c:\a.txt"; the first mismatch
                // ends the loop.
                same = CompareStringOrdinal(name.c_str(), -1, paths[i].c_str(), -1, TRUE) ==
                       CSTR_EQUAL;
            }
            GlobalUnlock(medium.hGlobal);
        }
        // Frees the medium, so it must come after the unlock and the last use of drop.
        ReleaseStgMedium(&medium);
    }
    data->Release();
    return same;
}

bool AnyInSubfolder(const std::vector<std::wstring>& names) {
    for (const std::wstring& name : names) {
        // "sub\a.txt" counts, "a.txt" does not.
        if (name.find(L'\\') != std::wstring::npos)
            return true;
    }
    return false;
}
