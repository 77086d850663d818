/*
 * Turns lists of failed file operations into text for a message box. DescribeFailures gives a
 * short, capped list with shortened paths, and FailureDetails gives the system's messages with
 * full paths and no cap. Both skip empty parts, so a failure without a reason or detail leaves no
 * stray colon.
 */
#include "shell/FailureMessage.h"

#include "shell/DeepPath.h"
#include "shell/PathText.h"

#include <QStringList>

namespace {

// More lines than this make a message box taller than the screen.
constexpr std::size_t kListedFailures = 10;
// A message box does not break a path; longer ones would make it wider than the screen.
constexpr qsizetype kLongestShownPath = 200;
// The remaining 140 characters go to the end of the path, where the item's name is.
constexpr qsizetype kShownHead = 60;

// Keeps a surrogate pair whole at a cut.
qsizetype CutBefore(const QString& text, qsizetype at) {
    // A low surrogate at the cut means its other half is just before it, so the cut moves back by
    // one.
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at - 1 : at;
}

} // namespace

// The included header declares these extern; without that, a const at namespace scope would be
// invisible to other source files.
const char* const kPathTooLongReason =
    "путь к объекту слишком длинный для этой команды (длиннее 4095 байт)";
const char* const kNoTrashOnVolume =
    "корзины нет на этом диске (здесь объект можно только удалить безвозвратно)";
const char* const kPathTooLongForTrash =
    "путь к объекту слишком длинный для корзины (длиннее 4095 байт)";

// The texts say 4095 because the limit of 4096 counts the final zero. On a platform with another
// limit the build stops here.
static_assert(kWholePathLimit == 4096, "the reasons above name the limit");

QString PathForMessage(const std::string& path) {
    const QString text = PathToText(path);
    if (text.size() <= kLongestShownPath)
        return text;
    const qsizetype head = CutBefore(text, kShownHead);
    // For 300 characters the tail starts at 300 - 140 = 160, giving 60 + 1 + 140 = 201 shown.
    const qsizetype tail = CutBefore(text, text.size() - (kLongestShownPath - kShownHead));
    return text.left(head) + QStringLiteral("…") + text.mid(tail);
}

QString DescribeFailures(const char* what, const std::vector<FileOpFailure>& failed) {
    QStringList lines;
    for (std::size_t i = 0; i < failed.size() && i < kListedFailures; ++i) {
        const FileOpFailure& failure = failed[i];
        QString line = QString::fromUtf8(what) + QStringLiteral(" \"") +
                       PathForMessage(failure.path) + QLatin1Char('"');
        if (!failure.reason.empty())
            line += QStringLiteral(": ") + QString::fromStdString(failure.reason);
        lines << line;
    }
    // Twelve failures give ten lines and "…"; exactly ten give no "…".
    if (failed.size() > kListedFailures)
        lines << QStringLiteral("…");
    return lines.join(QLatin1Char('\n'));
}

QString FailureDetails(const std::vector<FileOpFailure>& failed) {
    QStringList lines;
    for (const FileOpFailure& failure : failed) {
        if (!failure.detail.empty())
            lines << PathToText(failure.path) + QStringLiteral(": ") +
                         QString::fromStdString(failure.detail);
    }
    return lines.join(QLatin1Char('\n'));
}
