#pragma once

#include <string>
#include <windows.h>

// Opens relative to an open folder through NtCreateFile's RootDirectory, so that no full path
// is walked and no length limit applies but the name's own; the Win32 calls take only paths.

/// Opens `relative` (UTF-16, '\\'-separated) below `root` with the given access and
/// NtCreateFile options, granting every kind of sharing. INVALID_HANDLE_VALUE on failure, with
/// `error` set to the Win32 error.
HANDLE OpenRelative(HANDLE root, const std::wstring& relative, ACCESS_MASK access, ULONG options,
                    int& error);
