// Saves pictures of the dialog bar for looking at the layout: each page on top at the
// template width and wider, and the bar with the lists shown. Usage: dialogbar-shots <folder>
#include "panel/PXDialogBar.h"
#include "panel/PXPropertySheet.h"
#include "settings/ProfileStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void Save(QWidget& window, const QString& path) {
    QTest::qWait(100);
    window.grab().save(path);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir ini;
    SetProfileFileName(QFile::encodeName(ini.filePath(QStringLiteral("shots.ini"))).toStdString());

    QWidget window;
    auto* bar = new CPXDialogBar(&window);
    auto place = [&](int width, int height) {
        window.resize(width, height);
        bar->resize(width, height);
    };
    place(bar->GetDefaultWidth(), bar->GetRequiredHeight());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    CPXPropertySheet* sheet = bar->GetSheet();
    const int wide = bar->GetDefaultWidth() + 250;
    for (int page = 0; page < 2; ++page) {
        sheet->setCurrentIndex(page);
        const QString name = page == 0 ? QStringLiteral("folders") : QStringLiteral("options");
        place(bar->GetDefaultWidth(), bar->GetRequiredHeight());
        Save(window, out.filePath(name + QStringLiteral("-min.png")));
        place(wide, bar->GetRequiredHeight());
        Save(window, out.filePath(name + QStringLiteral("-wide.png")));
    }
    bar->ShowSplitter(true);
    place(wide, bar->GetRequiredHeight());
    Save(window, out.filePath(QStringLiteral("expanded.png")));
    return 0;
}
