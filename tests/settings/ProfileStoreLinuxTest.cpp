// The settings store's faults only Linux has: FIFOs, permission bits, symlinks, flock, a failing
// read(2) and writes killed by a signal.

#include "ProfileStoreFixture.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

TEST_F(ProfileStoreTest, SomethingOtherThanAFileReadsAsMissingAndIsNotReplaced) {
    ASSERT_EQ(mkdir(m_ini.c_str(), 0755), 0);
    EXPECT_EQ(GetProfileInt("Window", "Left", 4), 4);
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 1));
    rmdir(m_ini.c_str());

    // Opening a FIFO for reading normally blocks until a writer comes, so the store has to cope
    // with the file's type before it waits for data.
    ASSERT_EQ(mkfifo(m_ini.c_str(), 0644), 0); // must not hang
    EXPECT_EQ(GetProfileInt("Window", "Left", 4), 4);
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 1));
    struct stat st {};
    // A finished replacement would have renamed a regular file over the FIFO; lstat shows that the
    // entry is still the FIFO.
    ASSERT_EQ(lstat(m_ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ProfileStoreTest, ReadOnlyFileOrFolderMakesWritesFailQuietly) {
    WriteFile(m_ini, "[Window]\nLeft=1\n");
    // A rename needs write permission only on the folder, which is still writable here, so the
    // refusal has to come from the store respecting the file's own mode. The permission checks
    // bind ordinary users; root passes them.
    ASSERT_EQ(chmod(m_ini.c_str(), 0444), 0);
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 2));
    EXPECT_FALSE(WriteProfileInt("Window", "Top", 2));
    EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=1\n");
    EXPECT_EQ(GetProfileInt("Window", "Left", 0), 1);

    ASSERT_EQ(chmod(m_ini.c_str(), 0644), 0);
    // Now the reverse: the file may be written, but its folder accepts no new entry, and a
    // replacement needs one.
    ASSERT_EQ(chmod(m_folder.c_str(), 0555), 0);
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 3));
    EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=1\n");

    // With no file yet, a read-only folder keeps it from being created.
    ASSERT_EQ(chmod(m_folder.c_str(), 0755), 0);
    // Removing the file needs a writable folder too, which is why the mode is opened first and
    // closed again afterwards.
    ASSERT_EQ(unlink(m_ini.c_str()), 0);
    ASSERT_EQ(chmod(m_folder.c_str(), 0555), 0);
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 3));
    EXPECT_FALSE(Exists(m_ini));
    EXPECT_EQ(GetProfileInt("Window", "Left", 7), 7);
}

TEST_F(ProfileStoreTest, WriteKeepsPermissionsAndFollowsSymlinks) {
    const std::string target = m_folder + "/real.ini";
    WriteFile(target, "[Window]\nLeft=1\n");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(symlink("real.ini", m_ini.c_str()), 0);

    EXPECT_EQ(GetProfileInt("Window", "Left", 0), 1);
    // A rename onto m_ini would put a regular file where the link is. The write has to replace
    // real.ini instead, and the checks below look at the link with lstat and at its target with
    // stat.
    ASSERT_TRUE(WriteProfileInt("Window", "Left", 2));
    struct stat st {};
    ASSERT_EQ(lstat(m_ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // The mask drops the file type and leaves the permission bits. A copy made with mkstemp would
    // start at 0600, so 0640 shows that the mode was carried over.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(target), "[Window]\nLeft=2\n");
    EXPECT_EQ(GetProfileInt("Window", "Left", 0), 2);
}

// Shared by the two read functions that succeed once, so it has to go back to 0 before each store
// call that should meet a good first read.
int g_readCalls = 0;

ssize_t FailAtOnce(int, void*, std::size_t) {
    errno = EIO;
    return -1;
}

// The first call delivers at most 12 bytes, which for the test's file is "[Window]\nLef", and
// later calls fail.
ssize_t FailAfterPart(int fd, void* buffer, std::size_t size) {
    if (g_readCalls++ == 0)
        return read(fd, buffer, std::min<std::size_t>(size, 12));
    errno = EIO;
    return -1;
}

// A return of 0 means end of file, not an error, so the loss can be noticed only by comparing the
// bytes read with the file's size.
ssize_t EndTooEarly(int fd, void* buffer, std::size_t size) {
    return g_readCalls++ == 0 ? read(fd, buffer, std::min<std::size_t>(size, 12)) : 0;
}

TEST_F(ProfileStoreTest, AReadErrorNeverLeadsToAWrite) {
    const std::string seven = "[Window]\nLeft=1\nTop=2\nRight=3\nBottom=4\nState=1\n"
                              "[Compare files]\nByDate=1\nBySize=0\n";
    const struct {
        const char* what;
        ProfileReadFunction read;
    } cases[] = {
        {"error at once", FailAtOnce},
        {"error after a part", FailAfterPart},
        {"end before the file's size", EndTooEarly},
    };
    for (const auto& c : cases) {
        SetProfileFileName(m_ini); // new file name: re-arms the failure report
        WriteFile(m_ini, seven);
        int reports = 0;
        SetProfileWriteFailureHandler([&](const std::string& path) {
            ++reports;
            EXPECT_EQ(path, m_ini);
        });
        g_readCalls = 0;
        SetProfileReadFunction(c.read);
        // Even where a part was read, none of it is used: the caller gets its default.
        EXPECT_EQ(GetProfileInt("Window", "Left", -1), -1) << c.what;
        g_readCalls = 0;
        EXPECT_FALSE(WriteProfileInt("Window", "Left", 9)) << c.what;
        {
            ProfileWriteBatch batch;
            g_readCalls = 0;
            WriteProfileInt("Window", "Top", 9);
            WriteProfileInt("Window", "Right", 9);
            // The writes inside the group are not checked one by one; the group's result is what
            // counts. Had the store taken the failed read for an empty file, this commit would
            // have wiped the other keys.
            EXPECT_FALSE(batch.Commit()) << c.what;
        }
        EXPECT_EQ(ReadFile(m_ini), seven) << c.what;
        // The single write and the group both failed, yet the handler runs once for this file
        // name.
        EXPECT_EQ(reports, 1) << c.what;
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"tool.INI"}) << c.what;

        // With the normal read back, the same file works at once, so a failed read is not
        // remembered as the file's content. The write then keeps keys it was not given, such as
        // Bottom.
        SetProfileReadFunction(nullptr);
        EXPECT_EQ(GetProfileInt("Compare files", "BySize", -1), 0) << c.what;
        ASSERT_TRUE(WriteProfileInt("Window", "Left", 5)) << c.what;
        EXPECT_EQ(GetProfileInt("Window", "Bottom", -1), 4) << c.what;
    }
}

TEST_F(ProfileStoreTest, AnUnwritableFileIsReportedOncePerFile) {
    WriteFile(m_ini, "[Window]\nLeft=1\n");
    ASSERT_EQ(chmod(m_folder.c_str(), 0555), 0);
    std::vector<std::string> reports;
    SetProfileWriteFailureHandler([&](const std::string& path) { reports.push_back(path); });
    EXPECT_FALSE(ProfileFileIsWritable()); // a replacement needs a writable folder
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 2));
    {
        ProfileWriteBatch batch;
        WriteProfileInt("Window", "Top", 2);
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(reports, std::vector<std::string>{m_ini});
    // Refused names are the caller's fault and not reported.
    ASSERT_EQ(chmod(m_folder.c_str(), 0755), 0);
    SetProfileFileName(m_ini);
    EXPECT_TRUE(ProfileFileIsWritable());
    EXPECT_FALSE(WriteProfileString("Window", "a=b", "1"));
    EXPECT_EQ(reports.size(), 1u);
    ASSERT_EQ(chmod(m_ini.c_str(), 0444), 0);
    EXPECT_FALSE(ProfileFileIsWritable());
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 2));
    // The second report is possible because setting the file name again, even to the same path,
    // re-armed it. The refused name "a=b" did not use it up.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=1\n");
}

TEST_F(ProfileStoreTest, StartUpRemovesOnlyCopiesThatNoWriteHolds) {
    WriteFile(m_ini, "[Window]\nLeft=1\n");
    const std::string dead = m_folder + "/.tool.INI.tmp-a1B2c3";
    const std::string held = m_folder + "/.tool.INI.tmp-Zz9yX8";
    // Each name misses the pattern ".tool.INI.tmp-" plus six characters in one way: a suffix of
    // five, another profile's name, no leading dot.
    const std::vector<std::string> kept = {".tool.INI.tmp-short", ".other.INI.tmp-a1B2c3",
                                           "tool.INI.tmp-a1B2c3"};
    WriteFile(dead, "[Window]\nLef");
    WriteFile(held, "[Window]\nLeft=");
    for (const std::string& name : kept)
        WriteFile(m_folder + "/" + name, "x");
    // A flock lock belongs to this open of the file, so it also shuts out a second open in the
    // same process. It lasts until the close at the end of the test.
    const int holder = open(held.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0); // as a running write holds its copy

    RemoveLeftoverProfileCopies();
    EXPECT_FALSE(Exists(dead));
    EXPECT_TRUE(Exists(held));
    for (const std::string& name : kept)
        EXPECT_TRUE(Exists(m_folder + "/" + name)) << name;
    EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=1\n");
    close(holder);
}

TEST_F(ProfileStoreTest, KilledWritesLeaveTheOldOrTheNewFileAndNoCopies) {
    for (const bool named : {false, true}) {
        SetProfileNamedTempFiles(named);
        // The 200 KiB value makes each write take longer, so that more kills land in the middle of
        // one.
        const std::string big(200 * 1024, 'x');
        ASSERT_TRUE(WriteProfileString("S", "v", "0"));
        for (int kill = 0; kill < 15; ++kill) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The loop has no exit: the child must not return into the test framework, and
                // SIGKILL is what ends it.
                for (int i = 1;; ++i) {
                    // The group closes at the end of each round, so both values reach the file in
                    // one replacement.
                    ProfileWriteBatch batch;
                    WriteProfileString("S", "v", std::to_string(i));
                    WriteProfileString("S", "pad", big.substr(0, big.size() - i % 100));
                }
            }
            // The delay grows from 2 ms in the first round to 23 ms in the last, spreading the
            // kills over different stages of a write.
            usleep(static_cast<useconds_t>(2000 + kill * 1500));
            ::kill(child, SIGKILL);
            // Waiting makes sure the child is gone, and its locks with it, before the file is read
            // and the copies are removed.
            waitpid(child, nullptr, 0);
            // Whatever the moment of the kill, the file is whole.
            EXPECT_GE(GetProfileInt("S", "v", -1), 0) << named << " " << kill;
        }
        RemoveLeftoverProfileCopies();
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"tool.INI"}) << named;
    }
}

} // namespace
