// Times a result list with 100,000 and 1,000,000 records: adding them in batches the way the
// run control moves results (the event loop runs between batches, so the views lay out), then
// sorting by each column, switching view modes, and adding them again in the list view. Prints
// milliseconds and the 1M/100k ratio; linear work gives about 10, n log n sorting about 11.5.
//   list-bench [--small N] [--large N]      (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "lists/FileListModel.h"
#include "lists/FileListView.h"
#include "lists/FileTypeCache.h"
#include "lists/IconTheme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLocale>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t BatchSize = 2000;

const char* const Extensions[] = {
    "txt",  "png",  "jpg", "JPG",    "jpeg", "gif", "svg",  "pdf",   "doc",  "docx",
    "xls",  "xlsx", "odt", "ods",    "html", "css", "js",   "json",  "xml",  "c",
    "cpp",  "h",    "hpp", "py",     "rs",   "go",  "java", "class", "jar",  "o",
    "so",   "a",    "zip", "tar.gz", "gz",   "bz2", "xz",   "7z",    "mp3",  "ogg",
    "flac", "wav",  "mp4", "mkv",    "avi",  "iso", "log",  "ini",   "conf", "md"};
const char* const Words[] = {"report",  "photo", "IMG",   "notes",  "main", "Данные", "backup",
                             "invoice", "track", "frame", "module", "test", "Отчёт",  "draft"};
const char* const Folders[] = {"src/",         "src/core/",  "docs/", "Фото/2023/",
                               "music/album/", "build/obj/", "",      "projects/alpha/assets/",
                               "tmp/",         "lib/"};

std::vector<FileRecord> MakeRecords(std::size_t count) {
    std::mt19937_64 random(42);
    std::vector<FileRecord> records(count);
    for (std::size_t i = 0; i < count; ++i) {
        FileRecord& r = records[i];
        const std::size_t pick = random();
        r.folder = Folders[pick % std::size(Folders)];
        r.isFolder = (pick % 97 == 0) ? 1 : 0;
        r.name = std::string(Words[(pick >> 8) % std::size(Words)]) + "_" + std::to_string(i);
        if (pick % 53 == 1)
            r.name = (pick % 2) ? "Makefile" : "README";
        else if (!r.isFolder)
            r.name += std::string(".") + Extensions[(pick >> 16) % std::size(Extensions)];
        r.size = r.isFolder ? 0 : (random() % (1ULL << ((pick >> 24) % 34)));
        r.modified = std::time_t(1500000000 + std::int64_t(random() % 300000000));
    }
    return records;
}

struct Timings {
    std::vector<std::string> names;
    std::vector<double> ms;
    void Add(const std::string& name, double value) {
        names.push_back(name);
        ms.push_back(value);
    }
};

// Adds the records in batches; returns the milliseconds spent inserting and those spent in the
// event loop after each batch (the views catching up).
std::pair<double, double> AddInBatches(CFileListView& list,
                                       const std::vector<FileRecord>& records) {
    QElapsedTimer timer;
    qint64 inserting = 0, catchingUp = 0;
    std::vector<const FileRecord*> batch;
    for (std::size_t i = 0; i < records.size(); ++i) {
        batch.push_back(&records[i]);
        if (batch.size() == BatchSize || i + 1 == records.size()) {
            timer.start();
            list.AddFileRecords(batch, "/home/user/compare/");
            inserting += timer.nsecsElapsed();
            batch.clear();
            timer.start();
            QCoreApplication::processEvents();
            catchingUp += timer.nsecsElapsed();
        }
    }
    return {double(inserting) / 1e6, double(catchingUp) / 1e6};
}

// The work alone, without the event loop after it.
template <typename F> double TimeCall(F&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

template <typename F> double Time(F&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

Timings Run(std::size_t count) {
    const std::vector<FileRecord> records = MakeRecords(count);
    CFileListView list;
    list.resize(1000, 700);
    list.show();
    QCoreApplication::processEvents();
    Timings t;
    const auto [inserting, catchingUp] = AddInBatches(list, records);
    t.Add("add: insert batches of 2000", inserting);
    t.Add("add: event loop between batches", catchingUp);
    const char* const columns[] = {"name", "folder", "size", "type", "modified"};
    for (int column = 0; column < 5; ++column)
        t.Add(std::string("sort by ") + columns[column],
              Time([&] { list.SortByColumn(column, true); }));
    t.Add("sort by name again, descending", Time([&] { list.SortByColumn(0, false); }));
    list.selectionModel()->select(
        QItemSelection(list.model()->index(0, 0), list.model()->index(list.GetItemCount() - 1, 4)),
        QItemSelectionModel::Select);
    t.Add("sort by size, all selected", Time([&] { list.SortByColumn(2, false); }));
    // What every command update asks, against the walk over every selected row it once took.
    int selected = 0;
    t.Add("1000 selection checks, all sel.", TimeCall([&] {
              for (int i = 0; i < 1000; ++i)
                  selected += list.HasSelectedItem() ? 1 : 0;
          }));
    std::string first;
    t.Add("first selected path, all sel.", TimeCall([&] { list.GetSelectedPath(first); }));
    t.Add("walk of selected rows, all sel.",
          TimeCall([&] { selected += int(list.SelectedRows().size()); }));
    list.selectionModel()->clearSelection();
    t.Add("switch to icons", Time([&] { list.SetViewMode(CFileListView::ModeIcon); }));
    t.Add("switch to list", Time([&] { list.SetViewMode(CFileListView::ModeList); }));
    t.Add("switch to report", Time([&] { list.SetViewMode(CFileListView::ModeReport); }));
    // None of the records exists on disk: every other row is found vanished and removed.
    std::vector<int> everyOther;
    for (int row = 0; row < list.GetItemCount(); row += 2)
        everyOther.push_back(row);
    t.Add("remove vanished, every other row", Time([&] { list.RemoveVanishedItems(everyOther); }));
    t.Add("delete all items", Time([&] { list.DeleteAllItems(); }));
    list.SetViewMode(CFileListView::ModeList);
    const auto [listInserting, listCatchingUp] = AddInBatches(list, records);
    t.Add("list view add: insert", listInserting);
    t.Add("list view add: event loop", listCatchingUp);
    return t;
}

std::size_t Argument(int argc, char** argv, const char* flag, std::size_t fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            return std::size_t(std::strtoull(argv[i + 1], nullptr, 10));
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    // Runs without a display unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_TIME, "ru_RU.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EnsureIconTheme();
    // The MIME database loads once per process; keep that out of the first timing.
    CFileTypeCache::Instance().TypeOf("loaded.txt", false); // the type database, before any timing
    const std::size_t small = Argument(argc, argv, "--small", 100000);
    const std::size_t large = Argument(argc, argv, "--large", 1000000);
    const Timings a = Run(small);
    const Timings b = Run(large);
    std::printf("%-32s %12s %12s %8s\n", "operation", (std::to_string(small) + " ms").c_str(),
                (std::to_string(large) + " ms").c_str(), "ratio");
    for (std::size_t i = 0; i < a.names.size(); ++i)
        std::printf("%-32s %12.1f %12.1f %8.1f\n", a.names[i].c_str(), a.ms[i], b.ms[i],
                    a.ms[i] > 0 ? b.ms[i] / a.ms[i] : 0.0);
    return 0;
}
