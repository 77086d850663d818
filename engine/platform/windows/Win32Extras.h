#pragma once

// Win32 values the mingw-w64 headers lack.

#ifndef ERROR_STOPPED_ON_SYMLINK
/// The operation stopped at a symbolic link or junction (winerror 681).
#define ERROR_STOPPED_ON_SYMLINK 681L
#endif
