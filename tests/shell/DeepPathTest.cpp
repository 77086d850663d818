// Entries deeper than the system's whole-path limit, reached through their folders: stat,
// existence, link targets and deleting for good, on real trees built piece by piece.
#include "TempTree.h"
#include "Unprivileged.h"

#include "shell/DeepPath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A temp folder, removed (deep parts included) at the end; its path ends with '/'.
struct TempFolder {
    const TempTree tree;
    const std::string path = tree.Root() + "/";
};

// Makes `levels` nested folders of 200-byte names below `base` (which ends with '/'), each one
// relative to the one above, as a whole path would be refused; returns the deepest, ending with
// '/'. Empty on failure.
std::string MakeDeepFolder(const std::string& base, int levels) {
    int fd = ::open(base.c_str(), O_PATH | O_DIRECTORY);
    std::string path = base;
    for (int level = 0; level < levels && fd >= 0; ++level) {
        const std::string name =
            std::string(199, char('a' + level % 26)) + std::to_string(level % 10);
        const bool made = ::mkdirat(fd, name.c_str(), 0755) == 0;
        const int next = made ? ::openat(fd, name.c_str(), O_PATH | O_DIRECTORY) : -1;
        ::close(fd);
        fd = next;
        path += name + "/";
    }
    if (fd < 0)
        return {};
    ::close(fd);
    return path;
}

// Creates file `name` in the folder `folder` (any depth) holding `data`.
bool MakeFile(const std::string& folder, const std::string& name, const std::string& data) {
    const int at = OpenFolderPath(folder);
    const int fd = at >= 0 ? ::openat(at, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644) : -1;
    const bool written = fd >= 0 && ::write(fd, data.data(), data.size()) == ssize_t(data.size());
    if (fd >= 0)
        ::close(fd);
    if (at >= 0)
        ::close(at);
    return written;
}

// The descriptors this process has open.
int OpenDescriptors() {
    int count = 0;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (::readdir(fds) != nullptr)
            ++count;
        ::closedir(fds);
    }
    return count;
}

TEST(DeepPath, WholePathLimitIsThatOfTheSystem) {
    const struct {
        std::size_t length;
        bool tooLong;
    } cases[] = {{0, false}, {4095, false}, {4096, true}, {9000, true}};
    for (const auto& c : cases)
        EXPECT_EQ(PathTooLongForSystem("/" + std::string(c.length ? c.length - 1 : 0, 'x')),
                  c.tooLong)
            << c.length;
}

// The fixture is really beyond the limit (a whole-path lstat fails), and every entry below is
// still found, told apart from a missing one and read.
TEST(DeepPath, EntriesBelowTheLimitAreReached) {
    TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    const std::string deep = MakeDeepFolder(temp.path, 21);
    ASSERT_FALSE(deep.empty());
    ASSERT_TRUE(MakeFile(deep, "file.txt", "12345"));
    const int fd = OpenFolderPath(deep);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::symlinkat("file.txt", fd, "link"), 0);
    ::close(fd);
    ASSERT_TRUE(PathTooLongForSystem(deep));
    struct stat info {};
    ASSERT_NE(::lstat((deep + "file.txt").c_str(), &info), 0);
    ASSERT_EQ(errno, ENAMETOOLONG);

    ASSERT_EQ(StatEntry(deep + "file.txt", &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_size, 5);
    EXPECT_EQ(StatEntry(deep + "link", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    std::string target;
    EXPECT_EQ(ReadLinkTarget(deep + "link", &target), 0);
    EXPECT_EQ(target, "file.txt");

    const struct {
        std::string path;
        bool exists;
        bool vanished;
    } cases[] = {
        {deep + "file.txt", true, false},
        {deep + "link", true, false},
        {deep.substr(0, deep.size() - 1), true, false},
        {deep + "missing.txt", false, true},
        {deep + "file.txt/inner", false, true},
        {deep + "nowhere/file.txt", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntryExists(c.path), c.exists) << c.path.substr(deep.size());
        EXPECT_EQ(EntryVanished(c.path), c.vanished) << c.path.substr(deep.size());
    }
}

// Deleting for good works on a deep file, and on a short folder whose subtree goes beyond the
// limit; a link inside is removed, never followed.
TEST(DeepPath, RemoveEntryReachesAnyDepthAndFollowsNoLink) {
    TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    ASSERT_EQ(::mkdir((temp.path + "outside").c_str(), 0755), 0);
    ASSERT_TRUE(MakeFile(temp.path + "outside/", "keep.txt", "keep"));
    ASSERT_EQ(::mkdir((temp.path + "tree").c_str(), 0755), 0);
    const std::string deep = MakeDeepFolder(temp.path + "tree/", 22);
    ASSERT_FALSE(deep.empty());
    ASSERT_TRUE(MakeFile(deep, "a.txt", "a"));
    ASSERT_TRUE(MakeFile(deep, "b.txt", "b"));
    const int fd = OpenFolderPath(deep);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::symlinkat((temp.path + "outside").c_str(), fd, "away"), 0);
    ::close(fd);

    EXPECT_EQ(RemoveEntry(deep + "a.txt"), 0);
    EXPECT_FALSE(EntryExists(deep + "a.txt"));
    EXPECT_TRUE(EntryExists(deep + "b.txt"));

    EXPECT_EQ(RemoveEntry(temp.path + "tree/"), 0);
    EXPECT_TRUE(EntryVanished(temp.path + "tree"));
    EXPECT_TRUE(EntryExists(temp.path + "outside/keep.txt"));
    EXPECT_EQ(RemoveEntry(temp.path + "tree"), ENOENT);
    EXPECT_EQ(RemoveEntry("/"), EINVAL);
    EXPECT_EQ(RemoveEntry("//"), EINVAL);
    EXPECT_EQ(RemoveEntry(temp.path + "outside/.."), EINVAL);
    EXPECT_EQ(RemoveEntry(temp.path + "outside/."), EINVAL);
    EXPECT_TRUE(EntryExists(temp.path + "outside/keep.txt"));
}

// A folder that cannot be emptied stays, and the first error says why; what could go, went.
TEST(DeepPath, RemoveEntryTellsWhatStopsIt) {
    TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    ASSERT_EQ(::mkdir((temp.path + "tree").c_str(), 0755), 0);
    ASSERT_TRUE(MakeFile(temp.path + "tree/", "gone.txt", "x"));
    // A file in a folder without write permission: root removes it anyway, so the removal is
    // done in a child dropped to nobody.
    ASSERT_EQ(::mkdir((temp.path + "tree/locked").c_str(), 0755), 0);
    ASSERT_TRUE(MakeFile(temp.path + "tree/locked/", "stays.txt", "x"));
    ASSERT_EQ(::chmod(temp.path.c_str(), 0777), 0);
    ASSERT_EQ(::chmod((temp.path + "tree").c_str(), 0777), 0);
    ASSERT_EQ(::chmod((temp.path + "tree/gone.txt").c_str(), 0666), 0);
    ASSERT_EQ(::chmod((temp.path + "tree/locked").c_str(), 0555), 0);
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to another user";
    if (const std::string why = WhyOthersCannotReach(temp.path); !why.empty())
        GTEST_SKIP() << why;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(90);
        const int error = RemoveEntry(temp.path + "tree");
        ::_exit(error == EACCES ? 0 : 100 + error);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(EntryExists(temp.path + "tree/gone.txt"));
    EXPECT_TRUE(EntryExists(temp.path + "tree/locked/stays.txt"));
    ::chmod((temp.path + "tree/locked").c_str(), 0755);
}

// Every call gives its descriptors back, on success and on each way of failing.
TEST(DeepPath, NoDescriptorIsKept) {
    TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    const std::string deep = MakeDeepFolder(temp.path, 23);
    ASSERT_FALSE(deep.empty());
    ASSERT_TRUE(MakeFile(deep, "f.txt", "f"));
    ASSERT_TRUE(MakeFile(temp.path, "plain.txt", "p"));
    const int before = OpenDescriptors();
    struct stat info {};
    std::string target;
    for (const std::string& path : {deep + "f.txt", deep + "missing", deep + "f.txt/below",
                                    temp.path + "plain.txt/x/y", deep + "nowhere/" + deep}) {
        StatEntry(path, &info);
        EntryExists(path);
        EntryVanished(path);
        ReadLinkTarget(path, &target);
    }
    EXPECT_EQ(RemoveEntry(temp.path + "plain.txt/x"), ENOTDIR);
    EXPECT_EQ(RemoveEntry(temp.path.substr(0, temp.path.size() - 1)), 0);
    EXPECT_EQ(OpenDescriptors(), before);
}

} // namespace
