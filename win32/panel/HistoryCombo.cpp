#include "HistoryCombo.h"

#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"

namespace Keys = Ini::CompareFiles;

namespace {

std::wstring ItemText(HWND combo, int index) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR)
        return std::wstring();
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

int ItemCount(HWND combo) {
    return static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
}

} // namespace

void LoadComboHistory(HWND combo, const char* section, const char* prefix) {
    const int selected = GetProfileInt(section, Keys::HistorySelectedKey(prefix), -2);
    if (selected <= -2)
        return;
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (int n = 0; n < kHistorySize; ++n) {
        const std::string item = GetProfileString(section, Keys::HistoryItemKey(prefix, n));
        if (!item.empty())
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideText(item).c_str()));
    }
    if (selected >= 0 && selected < ItemCount(combo))
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    else
        SetWindowTextW(combo, L"");
}

void SaveComboHistory(HWND combo, const char* section, const char* prefix) {
    const int count = ItemCount(combo) < kHistorySize ? ItemCount(combo) : kHistorySize;
    for (int i = 0; i < count; ++i)
        WriteProfileString(section, Keys::HistoryItemKey(prefix, i), Utf8Text(ItemText(combo, i)));
    const std::wstring shown = GetWindowTextString(combo);
    int position = -1;
    for (int i = 0; i < count && position < 0; ++i) {
        if (ItemText(combo, i) == shown)
            position = i;
    }
    WriteProfileInt(section, Keys::HistorySelectedKey(prefix), position);
}

void PutFirstInHistory(HWND combo, const std::wstring& text) {
    if (text.empty())
        return;
    for (int i = ItemCount(combo) - 1; i >= 0; --i) {
        if (ItemText(combo, i) == text)
            SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
    }
    SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    while (ItemCount(combo) > kHistorySize)
        SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(ItemCount(combo) - 1), 0);
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
}
