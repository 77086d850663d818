#include "engine/platform/windows/NtOpen.h"

#include <winternl.h>

HANDLE OpenRelative(HANDLE root, const std::wstring& relative, ACCESS_MASK access, ULONG options,
                    int& error) {
    const std::size_t bytes = relative.size() * sizeof(wchar_t);
    if (bytes > 0xFFFE) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return INVALID_HANDLE_VALUE;
    }
    UNICODE_STRING name;
    name.Buffer = const_cast<wchar_t*>(relative.c_str());
    name.Length = static_cast<USHORT>(bytes);
    name.MaximumLength = static_cast<USHORT>(bytes);
    // No OBJ_CASE_INSENSITIVE: the name as listed, so that a folder whose names differ only in
    // case (where the file system allows it) opens the one meant.
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &name, 0, root, nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE opened = INVALID_HANDLE_VALUE;
    const NTSTATUS result =
        NtCreateFile(&opened, access | SYNCHRONIZE, &attributes, &status, nullptr, 0,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                     options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (result < 0) {
        error = static_cast<int>(RtlNtStatusToDosError(result));
        return INVALID_HANDLE_VALUE;
    }
    return opened;
}
