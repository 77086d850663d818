#pragma once

#include "shell/Trash.h"

#include <string>

// The system reports its errors in English; the user reads a Russian sentence, and the system's
// own words stay available as a detail.

/// The reason for a system error number, in Russian, lower case and without a final stop so
/// it fits after a colon ("нет прав доступа"). Numbers without a text of their own give a
/// general one.
std::string ErrnoText(int error);
/// The same for a GIO error code (GIOErrorEnum); other domains pass -1 and get the general text.
std::string GioErrorText(int code);
/// The failure of `path` from an error number: the Russian reason, the system text as detail.
FileOpFailure FailureFromErrno(const std::string& path, int error);
