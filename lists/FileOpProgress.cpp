#include "lists/FileOpProgress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A run this short shows no dialog; the window waits for it as for any other command.
constexpr auto kQuietTime = std::chrono::milliseconds(400);
constexpr int kRefreshMs = 50;

// What the worker and the window share while a run goes on.
struct RunState {
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false; // guarded by mutex

    bool Finished() {
        std::lock_guard lock(mutex);
        return finished;
    }
};

void ShowProgressUntilEnd(QWidget* parent, const QString& label, std::size_t count,
                          RunState& state) {
    QProgressDialog dialog(label, QString::fromUtf8("Отмена"), 0, static_cast<int>(count), parent);
    // Captioned like the window's own message boxes, not with the program's name.
    if (parent != nullptr)
        dialog.setWindowTitle(parent->window()->windowTitle());
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QEventLoop loop;
    QTimer refresh;
    refresh.setInterval(kRefreshMs);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&state] { state.stop = true; });
    QObject::connect(&refresh, &QTimer::timeout, &dialog, [&] {
        if (state.Finished()) {
            loop.quit();
            return;
        }
        if (!dialog.wasCanceled())
            dialog.setValue(static_cast<int>(state.done.load()));
    });
    dialog.setValue(static_cast<int>(state.done.load()));
    dialog.show();
    refresh.start();
    loop.exec();
}

} // namespace

FileOpRun RunFileOperation(QWidget* parent, const QString& label,
                           const std::vector<std::string>& paths, const FileOpStep& step) {
    FileOpRun run;
    if (paths.empty())
        return run;
    RunState state;
    // `run.failed` belongs to the worker until it has been joined.
    std::thread worker([&paths, &step, &state, &run] {
        for (const std::string& path : paths) {
            if (state.stop)
                break;
            if (std::optional<FileOpFailure> failure = step(path))
                run.failed.push_back(std::move(*failure));
            ++state.done;
        }
        {
            std::lock_guard lock(state.mutex);
            state.finished = true;
        }
        state.ended.notify_all();
    });
    bool quick = false;
    {
        std::unique_lock lock(state.mutex);
        quick = state.ended.wait_for(lock, kQuietTime, [&state] { return state.finished; });
    }
    if (!quick)
        ShowProgressUntilEnd(parent, label, paths.size(), state);
    worker.join();
    run.cancelled = state.done.load() < paths.size();
    return run;
}
