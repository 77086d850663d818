#pragma once

#include <windows.h>

#include <string>

/// A check list box over an owner-drawn list box of the dialog template (fixed-height items
/// with strings): each item has a check box drawn before its text, toggled by a click on it or
/// by the space bar on the item with the caret. The check of an item is its item data.
class CCheckListBox {
public:
    /// Takes over the list box `list` (subclassed for the clicks and keys).
    void Attach(HWND list);
    /// Appends `text` with its check; returns its index.
    int AddItem(const std::wstring& text, bool checked);
    bool IsChecked(int index) const;
    void SetChecked(int index, bool checked);
    int GetCount() const;
    /// Draws item `item` (WM_DRAWITEM of the owner); true when it was this list's item.
    bool DrawItem(const DRAWITEMSTRUCT& item) const;

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    void Toggle(int index);

    HWND m_hWnd = nullptr;
};
