// The readers' folder descriptors: any depth, no links below a root, a bounded number open.
#include "TempTree.h"

#include "engine/platform/FolderHandles.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

std::size_t OpenDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

TEST(FolderHandles, OpensFoldersDeeperThanAPathCanName) {
    TempTree t;
    std::string deep;
    for (int level = 0; level < 45; ++level)
        deep += std::string(200, static_cast<char>('a' + level % 26)) + "/";
    ASSERT_GT(deep.size(), std::size_t{2 * PATH_MAX});
    t.File("l/" + deep + "file", "x");
    t.File("r/" + deep.substr(0, 201) + "file", "y");
    const std::string left = t.Path("l/");
    const std::string right = t.Path("r/");
    CFolderHandles handles(left, right);
    int error = -1;
    // From the root, then again from the cached folder halfway down.
    for (const std::string& folder : {deep, deep.substr(0, 22 * 201), deep}) {
        const int fd = handles.Open(0, folder, error);
        ASSERT_GE(fd, 0) << std::strerror(error);
        struct stat st {};
        EXPECT_EQ(fstatat(fd, "file", &st, 0) == 0, folder == deep) << folder.size();
    }
    const int fd = handles.Open(1, deep.substr(0, 201), error);
    ASSERT_GE(fd, 0);
    struct stat st {};
    EXPECT_EQ(fstatat(fd, "file", &st, 0), 0);
    EXPECT_EQ(handles.Open(1, "missing/", error), -1);
    EXPECT_EQ(error, ENOENT);
}

// A folder replaced by a link since the scan is not followed, whatever its depth in the path.
TEST(FolderHandles, RefusesLinksBelowTheRoot) {
    TempTree t;
    t.File("elsewhere/sub/file", "x");
    t.Folder("l/real/sub");
    t.Link("l/link", "../elsewhere");
    t.Link("l/real/linked", "../../elsewhere/sub");
    const std::string left = t.Path("l/");
    CFolderHandles handles(left, left);
    int error = 0;
    EXPECT_GE(handles.Open(0, "real/sub/", error), 0);
    for (const char* folder : {"link/", "link/sub/", "real/linked/"}) {
        EXPECT_EQ(handles.Open(0, folder, error), -1) << folder;
        EXPECT_NE(error, 0) << folder;
    }
}

// However many folders are asked for, only the cache's few descriptors stay open.
TEST(FolderHandles, KeepsFewDescriptorsOpen) {
    TempTree t;
    for (int i = 0; i < 100; ++i)
        t.Folder("l/d" + std::to_string(i) + "/e");
    const std::string left = t.Path("l/");
    const std::size_t before = OpenDescriptors();
    {
        CFolderHandles handles(left, left);
        int error = 0;
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 100; ++i) {
                ASSERT_GE(handles.Open(0, "d" + std::to_string(i) + "/e/", error), 0);
                ASSERT_GE(handles.Open(1, "d" + std::to_string(i) + "/", error), 0);
            }
        }
        EXPECT_LE(OpenDescriptors(), before + CFolderHandles::kCapacity + 2);
    }
    EXPECT_EQ(OpenDescriptors(), before) << "all closed with the cache";
}

} // namespace
