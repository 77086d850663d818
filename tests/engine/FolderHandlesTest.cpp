// The readers' folder descriptors: any depth, no links below a root, a bounded number open.
#include "TempTree.h"

#include "engine/platform/FolderHandles.h"
#include "engine/platform/SystemError.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

#if !defined(_WIN32) // paths past PATH_MAX, /proc
std::size_t OpenDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}
#endif

#if !defined(_WIN32) // paths past PATH_MAX, /proc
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
        const FolderHandle folderOpen = handles.Open(0, folder, error);
        ASSERT_TRUE(folderOpen.IsOpen()) << SystemErrorText(error);
        EXPECT_EQ(EntryLookError(folderOpen, "file") == 0, folder == deep) << folder.size();
    }
    const FolderHandle right201 = handles.Open(1, deep.substr(0, 201), error);
    ASSERT_TRUE(right201.IsOpen());
    EXPECT_EQ(EntryLookError(right201, "file"), 0);
    EXPECT_FALSE(handles.Open(1, "missing/", error).IsOpen());
    EXPECT_TRUE(IsNotFoundError(error));
}
#endif

// A folder replaced by a link since the scan is not followed, whatever its depth in the path.
TEST(FolderHandles, RefusesLinksBelowTheRoot) {
    TempTree t;
    t.File("elsewhere/sub/file", "x");
    t.Folder("l/real/sub");
    try {
        t.Link("l/link", "../elsewhere");
        t.Link("l/real/linked", "../../elsewhere/sub");
    } catch (const std::runtime_error& e) {
        GTEST_SKIP() << "no symbolic links here (wine makes none): " << e.what();
    }
    const std::string left = t.Path("l/");
    CFolderHandles handles(left, left);
    int error = 0;
    EXPECT_TRUE(handles.Open(0, "real/sub/", error).IsOpen());
    for (const char* folder : {"link/", "link/sub/", "real/linked/"}) {
        EXPECT_FALSE(handles.Open(0, folder, error).IsOpen()) << folder;
        EXPECT_NE(error, 0) << folder;
    }
}

#if !defined(_WIN32) // paths past PATH_MAX, /proc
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
                ASSERT_TRUE(handles.Open(0, "d" + std::to_string(i) + "/e/", error).IsOpen());
                ASSERT_TRUE(handles.Open(1, "d" + std::to_string(i) + "/", error).IsOpen());
            }
        }
        EXPECT_LE(OpenDescriptors(), before + CFolderHandles::kCapacity + 2);
    }
    EXPECT_EQ(OpenDescriptors(), before) << "all closed with the cache";
}
#endif

} // namespace
