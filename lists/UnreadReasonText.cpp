/*
 * Turns a reason code into a short Russian phrase through one switch, several codes sharing a
 * wording; a code without a phrase is shown by its number.
 */
#include "UnreadReasonText.h"

#ifdef _WIN32
#include "engine/platform/SystemError.h"
#endif

#include <cerrno>

std::string UnreadReasonText(int error) {
#ifdef _WIN32
    // On Windows the engine's codes are the system's own (GetLastError), in its own words.
    if (error > 0)
        return SystemErrorText(error);
#endif
    // On Windows positive codes have already returned, so just zero and negative ones get here and
    // the errno cases serve the other platforms.
    switch (error) {
    case kUnreadNotRegularFile:
        return "не обычный файл";
    case kUnreadDanglingLink:
        return "ссылка никуда не ведёт";
    case 0:
        return "не удалось прочитать";
    case EACCES:
    case EPERM:
        return "нет доступа";
    case ENOENT:
        return "не найдено";
    case ENOTDIR:
        return "не является папкой";
    case EISDIR:
        return "является папкой";
    case EIO:
        return "ошибка ввода-вывода";
    case ENAMETOOLONG:
        return "слишком длинное имя";
    case ELOOP:
        return "слишком много символических ссылок";
    case EMFILE:
    case ENFILE:
        return "слишком много открытых файлов";
    case ENOMEM:
        return "недостаточно памяти";
    case ENXIO:
    case ENODEV:
    case EINVAL:
        return "не обычный файл";
#ifdef ESTALE // not among the Windows C runtime's codes
    case ESTALE:
        return "устаревший дескриптор сетевого файла";
#endif
    default:
        break;
    }
    // Keeps an unlisted code recognisable: EBUSY, 16 on Linux, gives "ошибка 16".
    return "ошибка " + std::to_string(error);
}
