/*
 * Builds and shows the modal message boxes of the file commands. The two questions return true on
 * "Да" alone and have "Нет" as the default button, so a stray Enter declines. The boxes share one
 * caption lookup, and UTF-8 paths are widened just before display.
 */
#include "CommandMessages.h"

#include "settings/platform/windows/WideText.h"
#include "shell/OpenMany.h"
#include "win32/base/ResourceText.h"

namespace {

// GA_ROOT climbs the parents from a list to its top-level window. A null owner gives an empty
// caption.
std::wstring CaptionFor(HWND owner) {
    const HWND root = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
    return root != nullptr ? GetWindowTextString(root) : std::wstring();
}

} // namespace

void ShowCommandError(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), CaptionFor(owner).c_str(), MB_ICONEXCLAMATION | MB_OK);
}

bool ConfirmOpenMany(HWND owner, std::size_t count) {
    // The limit itself still passes without a question; the first count that asks is
    // kOpenWithoutAsking + 1.
    if (count <= kOpenWithoutAsking)
        return true;
    const std::wstring text =
        L"Открыть " + std::to_wstring(count) + L" " + WideText(ObjectsWord(count)) + L"?";
    return MessageBoxW(owner, text.c_str(), CaptionFor(owner).c_str(),
                       MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

bool ConfirmDeleteForGood(HWND owner, const std::vector<std::string>& paths) {
    // One path is named in full, while several are given only by their number.
    const std::wstring text =
        paths.size() == 1
            ? L"Вы действительно хотите безвозвратно удалить " + QuotedPath(paths.front()) +
                  L"?\n\nЭто действие нельзя отменить: объект не попадет в корзину."
            : L"Вы действительно хотите безвозвратно удалить эти объекты (" +
                  std::to_wstring(paths.size()) +
                  L")?\n\nЭто действие нельзя отменить: объекты не попадут в корзину.";
    return MessageBoxW(owner, text.c_str(), CaptionFor(owner).c_str(),
                       MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

std::wstring QuotedPath(const std::string& path) {
    return L"\"" + WideText(path) + L"\"";
}
