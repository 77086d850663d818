/*
 * Moves a combo box's entries and selection between the window and the settings store. The combo
 * itself holds the history while the program runs: loading fills it, committing adds or selects
 * the typed text, and saving writes out the top entries. A text should be committed before saving,
 * since only list entries and the selected position are stored, not the field.
 */
#include "HistoryCombo.h"

#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"

namespace Keys = Ini::CompareFiles;

namespace {

std::wstring ItemText(HWND combo, int index) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // Tested before the cast, since CB_ERR is -1 and would give a buffer of no characters.
    if (length == CB_ERR)
        return std::wstring();
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

int ItemCount(HWND combo) {
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    return count == CB_ERR ? 0 : static_cast<int>(count);
}

void ClearEditSelection(HWND combo) {
    // A start of 0xFFFF is -1 in the low word, which removes the selection.
    SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(0xFFFF, 0));
}

} // namespace

void LoadComboHistory(HWND combo, const char* section, const char* prefix) {
    // The default of -2 marks a missing history, because -1 is a valid stored value for no
    // selection.
    const int selected = GetProfileInt(section, Keys::HistorySelectedKey(prefix), -2);
    if (selected <= -2)
        return;
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    // Each insertion goes to the top, so counting down leaves entry 0 first: with 0 "a", 1 empty
    // and 2 "c", "c" goes in, then "a" above it.
    for (int n = kHistorySize - 1; n >= 0; --n) {
        const std::string item = GetProfileString(section, Keys::HistoryItemKey(prefix, n));
        if (!item.empty())
            SendMessageW(combo, CB_INSERTSTRING, 0,
                         reinterpret_cast<LPARAM>(WideText(item).c_str()));
    }
    if (selected >= 0 && selected < ItemCount(combo))
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    else
        SetWindowTextW(combo, L"");
    ClearEditSelection(combo);
}

void SaveComboHistory(HWND combo, const char* section, const char* prefix) {
    const int count = ItemCount(combo) < kHistorySize ? ItemCount(combo) : kHistorySize;
    for (int i = 0; i < count; ++i)
        WriteProfileString(section, Keys::HistoryItemKey(prefix, i), Utf8Text(ItemText(combo, i)));
    const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    WriteProfileInt(section, Keys::HistorySelectedKey(prefix),
                    selected == CB_ERR ? -1 : static_cast<int>(selected));
}

void CommitComboText(HWND combo) {
    const std::wstring text = GetWindowTextString(combo);
    if (text.empty())
        return;
    // Case-insensitive, from the top; a match at the top while nothing is selected is selected
    // like any other, so that the history never holds the same entry twice.
    LRESULT position = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(text.c_str()));
    // Inserting at 0 returns the new position, so both cases end in the same selection step.
    if (position == CB_ERR)
        position = SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    // Selecting an entry also highlights the field's text, so this has to come last.
    ClearEditSelection(combo);
}
