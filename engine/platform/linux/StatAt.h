#pragma once

#include "engine/FileRecord.h"

#include <sys/stat.h>

/// stat relative to a folder descriptor, asking only for type, size, time and identity (statx
/// where the kernel has it, else fstatat). Only st_mode, st_size, st_mtim, st_dev and st_ino are
/// filled in. Returns 0 or -1 with errno set.
int StatAt(int dirFd, const char* name, int flags, struct stat& st);

/// The identity of the file `st` describes; its device number fits 32 bits.
FileIdentity IdentityOf(const struct stat& st) noexcept;
