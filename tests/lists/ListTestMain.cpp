// All result-list tests in one program: the application, time zone and locales are set up
// once, the way the program sets them at start.
#include "ListTestSupport.h"

#include "lists/IconTheme.h"

#include <QApplication>
#include <QLocale>

#include <clocale>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    setenv("TZ", "UTC", 1);
    tzset();
    QApplication app(argc, argv);
    // QApplication sets LC_ALL from the environment; the program then sets LC_TIME itself.
    std::setlocale(LC_TIME, "ru_RU.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EnsureIconTheme();
    int status = 0;
    status |= RunListTextsTest(argc, argv);
    status |= RunListSortTest(argc, argv);
    status |= RunListModesTest(argc, argv);
    status |= RunListSettingsTest(argc, argv);
    status |= RunListSelectionTest(argc, argv);
    status |= RunListEditTest(argc, argv);
    status |= RunListModelTest(argc, argv);
    return status;
}
