/*
 * Builds a throw-away desktop for tests: a temp home, environment variables that point to it, and
 * a shell script registered as default application for plain text and folders. SetUp has to come
 * first, because the other paths are built from the root it stores. When the desktop opens
 * something with that script, its arguments land in a log file of their own; Launches reads these
 * files back, WaitForLaunches polls them and ClearLaunches removes them. Further helpers make and
 * fill folders, including ones too deep for a whole path.
 */
#include "DesktopFixture.h"
#include "TempTree.h"

#include "shell/DeepPath.h"

#include <gio/gio.h>

#include <QDeadlineTimer>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Owns the temp folder. g_root is a copy of its path and keeps its text after TearDown.
std::unique_ptr<TempTree> g_tree;
std::string g_root;

// Ends the whole test program, as no test makes sense on a half-built desktop. std::exit still
// destroys statics, g_tree among them.
void Fail(const char* what) {
    std::fprintf(stderr, "desktop fixture: %s\n", what);
    std::exit(2);
}

// Makes each level in turn: "/a/b" tries "/", "/a/" and "/a/b/". Results are ignored because the
// upper levels normally exist already.
void MakeDirs(const std::string& path) {
    std::string built;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        built += part + "/";
        ::mkdir(built.c_str(), 0700);
    }
}

// Runs a program with its arguments, no shell, and waits for it.
bool Run(std::vector<std::string> args) {
    // These pointers lead into args, which is a copy of the caller's list and must not change
    // until the program has been started.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Looks the program up in PATH and reports failure by its return value, not through errno.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // A program ended by a signal counts as failed, like one with a non-zero exit code.
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string LogDir() {
    return g_root + "/launches";
}

// Needs the log folder to exist, as the script does not make it. A start is logged under a time
// and process number, so two starts do not share a file, and the ".part" name keeps Launches from
// seeing a half-written one.
void WriteApplication(const std::string& dataHome, const std::string& configHome) {
    const std::string script = g_root + "/pvtest-viewer";
    // Each start writes its arguments, NUL-terminated, to a file of its own, renamed into place
    // only when complete.
    DesktopFixture::WriteFile(script, "#!/bin/sh\n"
                                      "log=\"" +
                                          LogDir() +
                                          "/$(date +%s%N)-$$\"\n"
                                          "printf '%s\\0' \"$@\" > \"$log.part\"\n"
                                          "mv \"$log.part\" \"$log.log\"\n");
    ::chmod(script.c_str(), 0755);
    MakeDirs(dataHome + "/applications");
    DesktopFixture::WriteFile(dataHome + "/applications/" + DesktopFixture::kAppId,
                              "[Desktop Entry]\nType=Application\nName=Pairview Test Viewer\n"
                              "Exec=" +
                                  script +
                                  " %F\nMimeType=text/plain;inode/directory;\n"
                                  "Terminal=false\n");
    DesktopFixture::WriteFile(configHome + "/mimeapps.list",
                              "[Default Applications]\ntext/plain=" + DesktopFixture::kAppId +
                                  "\ninode/directory=" + DesktopFixture::kAppId + "\n");
    // Rebuilds the cache that links MIME types to the desktop files in this folder, so it must
    // follow the writing of the entry.
    if (!Run({"update-desktop-database", dataHome + "/applications"}))
        Fail("update-desktop-database failed");
}

} // namespace

namespace DesktopFixture {

// Call this before anything uses GIO: GLib reads the XDG folders once and keeps them.
// XDG_CURRENT_DESKTOP is cleared so that no desktop's own mimeapps list can override the one
// written here.
void SetUp() {
    g_tree = std::make_unique<TempTree>();
    g_root = g_tree->Root();
    const std::string home = g_root + "/home";
    const std::string dataHome = home + "/.local/share";
    const std::string configHome = home + "/.config";
    MakeDirs(dataHome);
    MakeDirs(configHome);
    MakeDirs(home + "/.cache");
    MakeDirs(LogDir());
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share", 1);
    ::unsetenv("XDG_CURRENT_DESKTOP");
    WriteApplication(dataHome, configHome);
}

void TearDown() {
    // By descriptor: a test may leave a tree deeper than a whole path can name.
    g_tree.reset();
}

const std::string& Root() {
    return g_root;
}

std::string NewFolder(const std::string& name) {
    const std::string folder = g_root + "/home/" + name;
    MakeDirs(folder);
    return folder;
}

std::string TrashDir() {
    return g_root + "/home/.local/share/Trash";
}

// Gives one argument list per start, oldest first, read afresh on each call. A start without
// arguments shows up as one empty string, because printf still writes a single NUL.
std::vector<std::vector<std::string>> Launches() {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(LogDir().c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.ends_with(".log"))
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // Named by their start time in nanoseconds: the names sort in start order.
    std::sort(names.begin(), names.end());
    std::vector<std::vector<std::string>> launches;
    for (const std::string& name : names) {
        std::vector<std::string> args;
        std::istringstream data(ReadFile(LogDir() + "/" + name));
        // The NUL ends an argument rather than separating two, so the last one adds no empty
        // entry.
        for (std::string arg; std::getline(data, arg, '\0');)
            args.push_back(arg);
        launches.push_back(std::move(args));
    }
    return launches;
}

// Waits up to 20 seconds for at least count starts; more also pass. qWait keeps the event loop
// running, so launches that depend on it can go ahead.
bool WaitForLaunches(std::size_t count) {
    QDeadlineTimer deadline(20000);
    while (Launches().size() < count) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

bool HasDefaultApplication(const char* type) {
    GAppInfo* app = g_app_info_get_default_for_type(type, FALSE);
    if (app == nullptr)
        return false;
    // The lookup hands over a reference, which has to be released.
    g_object_unref(app);
    return true;
}

void ClearLaunches() {
    // The names are gathered before any file is removed, so the folder does not change while it is
    // being read. Unfinished ".part" files go too.
    for (const std::string& name : [] {
             std::vector<std::string> all;
             if (DIR* dir = ::opendir(LogDir().c_str())) {
                 while (const dirent* entry = ::readdir(dir))
                     all.push_back(entry->d_name);
                 ::closedir(dir);
             }
             return all;
         }()) {
        if (name != "." && name != "..")
            ::unlink((LogDir() + "/" + name).c_str());
    }
}

bool WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    // Flushing first makes a late write error count; a file that could not be opened gives false
    // as well.
    return static_cast<bool>(out.flush());
}

// A file that cannot be opened reads as empty.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns a path of exactly length characters, final '/' included, or empty on failure; base must
// end with '/'. From 30 characters to 300, the first name takes 200 (231 with its slash) and the
// second the remaining 68.
std::string MakeDeepFolder(const std::string& base, std::size_t length) {
    int fd = ::open(base.c_str(), O_PATH | O_DIRECTORY);
    std::string folder = base;
    for (int level = 0; fd >= 0 && folder.size() < length; ++level) {
        const std::size_t left = length - folder.size() - 1;
        const std::string part(std::min<std::size_t>(left, 200), char('a' + level % 26));
        // With left at 0 there is room for a slash but no name, so that length cannot be reached
        // and the result is empty.
        const int next = left > 0 && ::mkdirat(fd, part.c_str(), 0755) == 0
                             ? ::openat(fd, part.c_str(), O_PATH | O_DIRECTORY)
                             : -1;
        ::close(fd);
        fd = next;
        folder += part + "/";
    }
    if (fd < 0 || folder.size() != length)
        return {};
    ::close(fd);
    return folder;
}

// Opens the folder first and names the file relative to it, so the whole path may exceed the
// system's limit. An existing file is replaced, and a short write counts as failure.
bool WriteFileIn(const std::string& folder, const std::string& name, const std::string& data) {
    const int at = OpenFolderPath(folder);
    const int fd = at >= 0 ? ::openat(at, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    const bool written = fd >= 0 && ::write(fd, data.data(), data.size()) == ssize_t(data.size());
    if (fd >= 0)
        ::close(fd);
    if (at >= 0)
        ::close(at);
    return written;
}

} // namespace DesktopFixture
