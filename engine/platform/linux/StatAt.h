#pragma once

#include <sys/stat.h>

/// stat relative to a folder descriptor, asking only for type, size and time (statx where the
/// kernel has it, else fstatat). Only st_mode, st_size and st_mtim are filled in. Returns 0 or
/// -1 with errno set.
int StatAt(int dirFd, const char* name, int flags, struct stat& st);
