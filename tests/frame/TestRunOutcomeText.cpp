// The Russian texts of a run's outcome: the reason logged for an entry not read, and the
// sentence of a failed run.

#include "frame/RunOutcomeText.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(RunOutcomeText, ReasonForEachError) {
    struct Case {
        int error;
        const char* reason;
    };
    const Case cases[] = {
        {EACCES, "нет доступа"},
        {EPERM, "нет доступа"},
        {ENOENT, "не найдено"},
        {EIO, "ошибка ввода-вывода"},
        {ENAMETOOLONG, "слишком длинное имя"},
        {EMFILE, "слишком много открытых файлов"},
        {0, "не удалось прочитать"},
        // The engine's own codes, which the log once gave as "ошибка -1".
        {kUnreadNotRegularFile, "не обычный файл"},
        {kUnreadDanglingLink, "ссылка никуда не ведёт"},
        // An error without a text of its own still names its number.
        {EXDEV, "ошибка 18"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnreadReasonText(UnreadEntry{"/x", c.error}), c.reason) << c.error;
}

TEST(RunOutcomeText, FailureSentence) {
    struct Case {
        RunFailure failure;
        const char* detail;
        const char* text;
    };
    const Case cases[] = {
        {RunFailure::None, "", ""},
        {RunFailure::None, "ignored", ""},
        {RunFailure::OutOfMemory, "", "Сравнение прервано: недостаточно памяти."},
        {RunFailure::Other, "", "Сравнение прервано: внутренняя ошибка."},
        {RunFailure::Other, "cannot start the worker thread: Resource temporarily unavailable",
         "Сравнение прервано: внутренняя ошибка (cannot start the worker thread: Resource "
         "temporarily unavailable)."},
    };
    for (const Case& c : cases) {
        RunOutcome outcome;
        outcome.failure = c.failure;
        outcome.detail = c.detail;
        EXPECT_EQ(RunFailureText(outcome), c.text) << c.detail;
    }
}

} // namespace
