#include "RunOutcomeText.h"

#include "res/Strings.h"

#include <cerrno>

std::string UnreadReasonText(const UnreadEntry& entry) {
    switch (entry.error) {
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
    case ESTALE:
        return "устаревший дескриптор сетевого файла";
    default:
        break;
    }
    return "ошибка " + std::to_string(entry.error);
}

std::string RunFailureText(const RunOutcome& outcome) {
    switch (outcome.failure) {
    case RunFailure::None:
        return std::string();
    case RunFailure::OutOfMemory:
        return std::string(Str::RunFailed) + Str::FailOutOfMemory + '.';
    case RunFailure::Other:
        break;
    }
    // The exception's own text is not translated; it names what went wrong for a report.
    std::string text = std::string(Str::RunFailed) + Str::FailInternal;
    if (!outcome.detail.empty())
        text += " (" + outcome.detail + ')';
    return text + '.';
}
