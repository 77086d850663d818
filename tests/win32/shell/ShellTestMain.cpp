// The Win32 lists' tests run on the user interface thread of a real window program: common
// controls, OLE for the shell's menus and verbs, and the time locale, as the program sets them.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

// "--write-arguments FILE A B ...": the test program as an external comparison program; it
// writes A, B, ... to FILE, one a line, and ends.
int WriteArguments(int argc, wchar_t** argv) {
    std::FILE* file = _wfopen(argv[2], L"wb");
    if (file == nullptr)
        return 1;
    for (int i = 3; i < argc; ++i) {
        char text[4096] = {};
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, text, sizeof text, nullptr, nullptr);
        std::fprintf(file, "%s\n", text);
    }
    std::fclose(file);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int wideCount = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &wideCount);
    if (wide != nullptr && wideCount >= 3 && std::wcscmp(wide[1], L"--write-arguments") == 0)
        return WriteArguments(wideCount, wide);
    const INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX),
                                           ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const HRESULT ole = OleInitialize(nullptr);
    std::setlocale(LC_TIME, "Russian");
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (SUCCEEDED(ole))
        OleUninitialize();
    return result;
}
