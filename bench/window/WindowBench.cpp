// One comparison run through the main window, offscreen: the fields are filled in, Start is
// pressed, and the run ends when the window shows its final count. Prints the count and the
// time from Start to that moment.
//   window-bench CHECK SEARCH [--match|--differ] [--by none|LIST]

#include "frame/PXMainFrame.h"
#include "lists/FileListView.h"
#include "lists/IconTheme.h"
#include "panel/PXDialogBar.h"
#include "panel/PXPageAdditional.h"
#include "panel/PXPageSelectFolder.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "settings/ProfileStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRadioButton>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

struct Options {
    QString check;
    QString search;
    bool match = true;
    bool byContent = true;
    bool bySize = true;
    bool byDate = true;
};

// Flags may stand before, between or after the folders, and a later one overrides an earlier one.
// A word that is not recognised, and a --by with nothing after it, is kept as a folder and so
// counts towards the two that are required.
bool ParseArguments(const QStringList& args, Options& options) {
    QStringList folders;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--match")) {
            options.match = true;
        } else if (args[i] == QLatin1String("--differ")) {
            options.match = false;
        } else if (args[i] == QLatin1String("--by") && i + 1 < args.size()) {
            // The list is searched for each word rather than split, so the separator does not
            // matter; "none" switches all three criteria off because it contains none of the
            // words.
            const QString by = args[++i];
            options.byContent = by.contains(QLatin1String("content"));
            options.bySize = by.contains(QLatin1String("size"));
            options.byDate = by.contains(QLatin1String("date"));
        } else {
            folders << args[i];
        }
    }
    if (folders.size() != 2)
        return false;
    options.check = folders[0];
    options.search = folders[1];
    return true;
}

void SetInputs(CPXMainFrame& frame, const Options& options) {
    CPXPageSelectFolder* folders = frame.GetDialogBar()->GetPageSelectFolder();
    folders->GetMaskCombo()->setEditText(QStringLiteral("*.*"));
    folders->GetCheckFolderCombo()->setEditText(options.check);
    folders->GetFindFolderCombo()->setEditText(options.search);
    CPXPageAdditional* page = frame.GetDialogBar()->GetPageAdditional();
    const int mode = options.match ? Ctl::ModeMatch : Ctl::ModeDiffer;
    // The controls are found by object name, which is their numeric id in decimal. click() also
    // emits clicked(), which setChecked() would not, so slots connected to that signal run as for
    // a user.
    page->findChild<QRadioButton*>(QString::number(mode))->click();
    const std::pair<int, bool> checks[] = {{Ctl::ByContent, options.byContent},
                                           {Ctl::BySize, options.bySize},
                                           {Ctl::ByDate, options.byDate}};
    for (const auto& [id, on] : checks)
        page->findChild<QAbstractButton*>(QString::number(id))->setChecked(on);
    page->m_bSaveResults = false;
    page->UpdateLogControls();
}

} // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication is constructed, since the platform plugin is chosen there.
    // A value already in the environment is replaced.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options options;
    if (!ParseArguments(app.arguments(), options)) {
        std::fprintf(stderr, "usage: window-bench CHECK SEARCH [--match|--differ] [--by LIST]\n");
        return 2;
    }
    // The same process set-up as the program's.
    std::setlocale(LC_TIME, "ru_RU.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EnsureIconTheme();
    // Declared before the frame, so it is destroyed after it: the folder of the settings file
    // still exists while the window is torn down.
    QTemporaryDir settings;
    SetProfileFileName(
        QFile::encodeName(settings.filePath(QStringLiteral("bench.INI"))).toStdString());

    CPXMainFrame frame;
    frame.show();
    SetInputs(frame, options);
    QElapsedTimer clock;
    clock.start();
    frame.OnCommand(Cmd::Start);
    // Checked before the wait, so that a start that was turned down is reported as such and not
    // timed as a very short run.
    if (!frame.IsWorkerActive()) {
        std::fprintf(stderr, "window-bench: the run did not start\n");
        return 2;
    }
    // WaitForMoreEvents sleeps until something arrives instead of spinning, so the wait itself
    // takes little processor time from the run being measured.
    while (!frame.IsRunIdle())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 elapsed = clock.elapsed();
    // Built after the clock is read, so it adds nothing to the time. The comparison below ties the
    // printed count to what the window really shows.
    const QString expected =
        QString::fromUtf8(Str::FoundCount) + QString::number(frame.GetFoundCount());
    if (frame.GetStatusText() != expected) {
        std::fprintf(stderr, "window-bench: unexpected status text\n");
        return 2;
    }
    std::printf("%d results, %lld ms from Start to \"%s\"\n", frame.GetFoundCount(),
                static_cast<long long>(elapsed), qPrintable(expected));
    return 0;
}
