// Saves a picture of the window while a run compares two large files, its status bar showing
// the progress by bytes, for the README. Usage (under Xvfb): progress-shots <folder>
#include "FrameFixture.h"

#include "frame/ContentProgressPane.h"

#include <clocale>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A film archive and its copy: a few small files that differ, and two films of 1 TiB each
// (sparse, so that they cost no disk) whose comparison lasts.
bool BuildTrees(const QString& archive, const QString& copy) {
    const qint64 t = 1690000000;
    MakeFile(archive + QStringLiteral("/Фильмы/описание.txt"), "описание", t);
    MakeFile(copy + QStringLiteral("/Фильмы/описание.txt"), "описание, правка", t);
    MakeFile(archive + QStringLiteral("/Фильмы/обложка.jpg"), QByteArray(30000, 'c'), t);
    MakeFile(copy + QStringLiteral("/обложка.jpg"), QByteArray(30000, 'd'), t);
    MakeFile(archive + QStringLiteral("/Фильмы/титры.srt"), "титры", t);
    for (const QString& root : {archive, copy}) {
        MakeFile(root + QStringLiteral("/Фильмы/фильм.mkv"), QByteArray(), t);
        const QByteArray path = (root + QStringLiteral("/Фильмы/фильм.mkv")).toLocal8Bit();
        if (truncate(path.constData(), off_t{1} << 40) != 0)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_TIME, "ru_RU.UTF-8");
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    FrameFixture fixture;
    const QString archive = fixture.Path(QStringLiteral("Архив"));
    const QString copy = fixture.Path(QStringLiteral("Копия"));
    if (!BuildTrees(archive, copy))
        return 1;
    CPXMainFrame* frame = fixture.Create();
    fixture.SetMatchMode(false);
    fixture.SetCriteria(true, true, false);
    fixture.SetFolders(archive, copy);
    frame->resize(1100, 560);
    QTest::mouseClick(fixture.Button(Cmd::Start), Qt::LeftButton);
    CContentProgressPane* pane = frame->GetContentProgressPane();
    if (!fixture.Spin([&] { return pane->IsShown() && frame->GetFoundCount() >= 4; }))
        return 1;
    QTest::qWait(1500); // a rate over more than a second
    frame->grab().save(out.filePath(QStringLiteral("window-progress.png")));
    frame->OnCommand(Cmd::Stop);
    return fixture.WaitForEnd() ? 0 : 1;
}
