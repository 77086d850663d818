// Stands in for an external comparison program in the window's tests: writes each of its
// arguments, argument 0 included, as a UTF-8 line to the file beside itself named after it with
// ".args" added, then ends.

#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring target = std::wstring(self) + L".args";
    const std::wstring partial = target + L".part";
    FILE* out = _wfopen(partial.c_str(), L"wb");
    if (out == nullptr)
        return 1;
    for (int i = 0; i < argc; ++i) {
        char line[4096] = {};
        const int length =
            WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, line, sizeof line - 1, nullptr, nullptr);
        std::fwrite(line, 1, length > 0 ? static_cast<std::size_t>(length - 1) : 0, out);
        std::fputc('\n', out);
    }
    std::fclose(out);
    // The file appears whole, so that a reader never sees half of it.
    return MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
