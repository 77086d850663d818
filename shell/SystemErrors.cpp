/*
 * Turns errno values and GIO error codes into Russian reasons for the user. GioErrorText sends the
 * codes that have an errno counterpart through ErrnoText, so both sources use the same wording,
 * and unlisted codes end in one general text. FailureFromErrno joins the reason with the system's
 * message for a path.
 */
#include "shell/SystemErrors.h"

#include <gio/gio.h>

#include <cerrno>
#include <cstring>

namespace {

const char* const kGeneral = "операция не выполнена";

} // namespace

std::string ErrnoText(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "нет прав доступа";
    case ENOENT:
        return "объект не найден";
    case ENOTDIR:
        return "одна из папок пути не является папкой";
    case EISDIR:
        return "это папка";
    case EEXIST:
        return "объект с таким именем уже существует";
    case ENOTEMPTY:
        return "папка не пуста";
    case EROFS:
        return "диск доступен только для чтения";
    case ENOSPC:
        return "на диске нет места";
    case EDQUOT:
        return "превышена дисковая квота";
    case EBUSY:
        return "объект занят другой программой";
    case ENAMETOOLONG:
        return "слишком длинное имя";
    case EXDEV:
        return "объект находится на другом диске";
    case ELOOP:
        return "слишком много символических ссылок в пути";
    case EMLINK:
        return "слишком много ссылок";
    case EIO:
        return "ошибка ввода-вывода";
    case EINVAL:
        return "недопустимое имя или операция";
    // On Linux EOPNOTSUPP has the same value, so it is covered here and a separate case for it
    // would not compile.
    case ENOTSUP:
        return "операция не поддерживается этой файловой системой";
    case ETIMEDOUT:
        return "время ожидания истекло";
    default:
        return kGeneral;
    }
}

// Expects a code of the G_IO_ERROR domain. Callers with no such code pass -1, which matches no
// case and gives the general text.
std::string GioErrorText(int code) {
    switch (code) {
    case G_IO_ERROR_NOT_FOUND:
        return ErrnoText(ENOENT);
    case G_IO_ERROR_EXISTS:
        return ErrnoText(EEXIST);
    case G_IO_ERROR_IS_DIRECTORY:
        return ErrnoText(EISDIR);
    case G_IO_ERROR_NOT_DIRECTORY:
        return ErrnoText(ENOTDIR);
    case G_IO_ERROR_NOT_EMPTY:
        return ErrnoText(ENOTEMPTY);
    case G_IO_ERROR_FILENAME_TOO_LONG:
        return ErrnoText(ENAMETOOLONG);
    case G_IO_ERROR_INVALID_FILENAME:
        return "недопустимое имя";
    // Despite its name this GIO code is about symbolic links met while resolving a path, hence
    // ELOOP and not EMLINK.
    case G_IO_ERROR_TOO_MANY_LINKS:
        return ErrnoText(ELOOP);
    case G_IO_ERROR_NO_SPACE:
        return ErrnoText(ENOSPC);
    case G_IO_ERROR_PERMISSION_DENIED:
        return ErrnoText(EACCES);
    case G_IO_ERROR_READ_ONLY:
        return ErrnoText(EROFS);
    case G_IO_ERROR_BUSY:
        return ErrnoText(EBUSY);
    case G_IO_ERROR_TIMED_OUT:
        return ErrnoText(ETIMEDOUT);
    case G_IO_ERROR_CANCELLED:
        return "операция отменена";
    case G_IO_ERROR_NOT_SUPPORTED:
        return "операция здесь не поддерживается (например, корзины нет на этом диске "
               "или нет программы для этого типа файлов)";
    case G_IO_ERROR_NOT_MOUNTED:
        return "диск не подключен";
    case G_IO_ERROR_HOST_NOT_FOUND:
        return "компьютер не найден";
    default:
        return kGeneral;
    }
}

FileOpFailure FailureFromErrno(const std::string& path, int error) {
    // strerror may reuse its buffer on the next call, so its text has to be copied into the
    // failure right here. For ENOENT the reason is "объект не найден" and the detail is the C
    // library's own message.
    return {path, ErrnoText(error), std::strerror(error)};
}
