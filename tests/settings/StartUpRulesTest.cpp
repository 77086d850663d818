// Where the settings file lives, and what the window program's arguments ask for.

#include "TempTree.h"

#include "program/StartArguments.h"
#include "settings/SettingsLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#if !defined(_WIN32) // modes, XDG folders
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Windows' own location rules (APPDATA, the read-only attribute) are in settings_test.
#if !defined(_WIN32) // modes, XDG folders

/// A temp folder with an executable's folder in it, and a fake environment.
class SettingsLocationTest : public ::testing::Test {
protected:
    // Makes bin but not home, so a test can tell whether the code under test created anything
    // below HOME.
    void SetUp() override {
        m_tree.Folder("bin");
        m_env["HOME"] = m_root + "/home";
    }
    // The lookup stands in for getenv: nullptr for an unset name, otherwise a pointer into m_env
    // that holds only until that entry changes. The default installedBinDir matches no real
    // folder, so bin counts as installed only when a test passes it.
    SettingsLocation Choose(const std::string& installedBinDir = "/nonexistent/bin") {
        return ChooseSettingsLocation(m_bin + "/pairview", installedBinDir, [this](const char* n) {
            const auto it = m_env.find(n);
            return it == m_env.end() ? nullptr : it->second.c_str();
        });
    }
    // Gives the permission bits without the file type, or 0 when the path cannot be read, so a
    // missing folder fails a comparison with 0700.
    static mode_t ModeOf(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }

    // The order of these members matters: each path is built from the member above it, and members
    // are initialised in the order they are declared.
    const TempTree m_tree;
    const std::string m_root = m_tree.Root();
    const std::string m_bin = m_root + "/bin";
    std::map<std::string, std::string> m_env;
};

TEST_F(SettingsLocationTest, AWritableProgramFolderKeepsEverythingBesideTheProgram) {
    const SettingsLocation where = Choose();
    EXPECT_TRUE(where.besideProgram);
    EXPECT_EQ(where.profilePath, m_bin + "/pairview.INI");
    EXPECT_EQ(where.resultsLogPath, m_bin + "/Compare.log");
    // Preparing must succeed here and still leave the home folder unmade, which the failing stat
    // below shows.
    EXPECT_TRUE(PrepareSettingsLocation(where));
    struct stat st {};
    EXPECT_NE(stat((m_root + "/home").c_str(), &st), 0); // nothing made outside
}

TEST_F(SettingsLocationTest, AnInstalledOrReadOnlyProgramUsesTheUsersFolders) {
    const std::string home = m_root + "/home";
    const struct {
        const char* what;
        std::map<std::string, std::string> env;
        std::string profile;
        std::string log;
    } cases[] = {
        {"defaults",
         {},
         home + "/.config/pairview/pairview.INI",
         home + "/.local/state/pairview/Compare.log"},
        {"XDG variables",
         {{"XDG_CONFIG_HOME", m_root + "/cfg"}, {"XDG_STATE_HOME", m_root + "/st"}},
         m_root + "/cfg/pairview/pairview.INI",
         m_root + "/st/pairview/Compare.log"},
        {"relative XDG variables are ignored",
         {{"XDG_CONFIG_HOME", "cfg"}, {"XDG_STATE_HOME", ""}},
         home + "/.config/pairview/pairview.INI",
         home + "/.local/state/pairview/Compare.log"},
    };
    // Both reasons for leaving the program's folder are run through the same cases. The read-only
    // pass comes first, so bin ends up writable again. The installed pass hands over bin with a
    // trailing slash, which must still match the program's folder.
    for (const bool readOnly : {true, false}) {
        for (const auto& c : cases) {
            // Replacing the whole map drops the XDG variables of the case before; HOME has to be
            // put back afterwards because no case lists it.
            m_env = c.env;
            m_env["HOME"] = home;
            ASSERT_EQ(chmod(m_bin.c_str(), readOnly ? 0555 : 0755), 0);
            // Read-only, or writable but the folder the program is installed in.
            const SettingsLocation where = readOnly ? Choose() : Choose(m_bin + "/");
            if (readOnly && geteuid() == 0 && where.besideProgram)
                continue; // root writes anywhere: only the installed folder counts then
            EXPECT_FALSE(where.besideProgram) << c.what;
            EXPECT_EQ(where.profilePath, c.profile) << c.what;
            EXPECT_EQ(where.resultsLogPath, c.log) << c.what;
        }
    }
}

// Passing bin as the installed folder forces the user's folders although bin is writable. None of
// them exists yet, so each mode read below was set by PrepareSettingsLocation.
TEST_F(SettingsLocationTest, MissingFoldersAreMadePrivate) {
    m_env["XDG_CONFIG_HOME"] = m_root + "/a/cfg";
    const SettingsLocation where = Choose(m_bin);
    ASSERT_TRUE(PrepareSettingsLocation(where));
    EXPECT_EQ(ModeOf(m_root + "/a/cfg/pairview"), 0700u);
    // The folder above the last one was missing too, and must be just as private.
    EXPECT_EQ(ModeOf(m_root + "/a/cfg"), 0700u);
    // XDG_STATE_HOME is not set, so the log falls back to the home folder; one call has to make
    // both the settings and the log folder.
    EXPECT_EQ(ModeOf(m_root + "/home/.local/state/pairview"), 0700u);
    // An existing folder keeps its mode.
    ASSERT_EQ(chmod((m_root + "/a/cfg/pairview").c_str(), 0755), 0);
    ASSERT_TRUE(PrepareSettingsLocation(where));
    EXPECT_EQ(ModeOf(m_root + "/a/cfg/pairview"), 0755u);
    // A file where the folder should be: the location cannot be prepared.
    m_env["XDG_CONFIG_HOME"] = m_root + "/file";
    // A regular file now sits where the configuration folder would be, so no folder can be made
    // below it.
    ASSERT_EQ(std::system(("touch '" + m_root + "/file'").c_str()), 0);
    EXPECT_FALSE(PrepareSettingsLocation(Choose(m_bin)));
}

#endif

// One command line and what it must give. The expected error text is not listed: it must be
// non-empty exactly when the action is Invalid.
struct StartCase {
    std::vector<std::string> args;
    StartArguments::Action action;
    const char* check;
    const char* search;
};

// Parses each case against the same current folder. Failures are labelled with the first argument
// only, so cases that share it, such as those starting with "/a", look alike in the output.
void ExpectParsed(const std::vector<StartCase>& cases, const std::string& currentFolder) {
    for (const auto& c : cases) {
        const StartArguments parsed = ParseStartArguments(c.args, currentFolder);
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(parsed.action, c.action) << what;
        EXPECT_EQ(parsed.checkFolder, c.check) << what;
        EXPECT_EQ(parsed.searchFolder, c.search) << what;
        EXPECT_EQ(parsed.error.empty(), c.action != StartArguments::Action::Invalid) << what;
        // A launcher given several dropped folders opens with the first two.
        const int given = static_cast<int>(c.args.size());
        // Five folders give 3 left out, two or fewer give 0. The count takes in every argument,
        // "--" too, so an Open case with more than two arguments must hold folders only.
        EXPECT_EQ(parsed.foldersLeftOut,
                  c.action == StartArguments::Action::Open && given > 2 ? given - 2 : 0)
            << what;
    }
}

#if !defined(_WIN32)
TEST(StartArguments, FoldersOptionsAndErrors) {
    using A = StartArguments::Action;
    // A "." part and a trailing slash are dropped, so "./x/./y/" becomes /home/u/x/y, but ".."
    // stays: if the folder before it is a link, removing both by text would name another place.
    // After "--" even "--help" is a folder, while help wins over a folder given before it. An
    // empty argument is an error, unlike no argument at all.
    const std::vector<StartCase> cases = {
        {{}, A::Open, "", ""},
        {{"/data/a"}, A::Open, "/data/a", ""},
        {{"/data/a", "/data/B"}, A::Open, "/data/a", "/data/B"},
        {{"rel", "./x/./y/"}, A::Open, "/home/u/rel", "/home/u/x/y"},
        {{"a b", "../c"}, A::Open, "/home/u/a b", "/home/u/../c"},
        {{"/"}, A::Open, "/", ""},
        {{"--", "-dash"}, A::Open, "/home/u/-dash", ""},
        {{"-"}, A::Open, "/home/u/-", ""},
        {{"--help"}, A::Help, "", ""},
        {{"/a", "-h"}, A::Help, "", ""},
        {{"--version"}, A::Version, "", ""},
        {{"--", "--help"}, A::Open, "/home/u/--help", ""},
        {{"--bogus"}, A::Invalid, "", ""},
        {{"-x", "/a"}, A::Invalid, "", ""},
        {{"/a", "/b", "/c"}, A::Open, "/a", "/b"},
        {{"/a", "rel", "/c", "/d", "/e"}, A::Open, "/a", "/home/u/rel"},
        {{""}, A::Invalid, "", ""},
    };
    ExpectParsed(cases, "/home/u");
    // Without a current folder only full paths can be taken.
    EXPECT_EQ(ParseStartArguments({"rel"}, "").action, A::Invalid);
    // A full path does not need the current folder, so an empty one does no harm.
    EXPECT_EQ(ParseStartArguments({"/abs"}, "").checkFolder, "/abs");
}
#else
// Drive letters and shares are roots, '/' is taken for '\', a path that starts with one
// separator lies on the current folder's drive and "D:x" is relative to D:.
TEST(StartArguments, FoldersOptionsAndErrors) {
    using A = StartArguments::Action;
    // Roots keep their final separator, so "C:\" stays as it is and a bare share gains one, while
    // "D:\B\" loses its own. The drive letter is compared without regard to case: "c:rel" lands in
    // the current folder on C:. For "D:rel" the current folder is on another drive, so the path
    // starts at the root of D:.
    const std::vector<StartCase> cases = {
        {{}, A::Open, "", ""},
        {{"C:\\data\\a"}, A::Open, "C:\\data\\a", ""},
        {{"C:\\data\\a", "D:\\B\\"}, A::Open, "C:\\data\\a", "D:\\B"},
        {{"rel", ".\\x\\.\\y\\"}, A::Open, "C:\\Users\\u\\rel", "C:\\Users\\u\\x\\y"},
        {{"a b", "..\\c"}, A::Open, "C:\\Users\\u\\a b", "C:\\Users\\u\\..\\c"},
        {{"C:/mixed//seps/"}, A::Open, "C:\\mixed\\seps", ""},
        {{"C:\\"}, A::Open, "C:\\", ""},
        {{"\\\\server\\share\\x"}, A::Open, "\\\\server\\share\\x", ""},
        {{"\\\\server\\share"}, A::Open, "\\\\server\\share\\", ""},
        {{"\\top"}, A::Open, "C:\\top", ""},
        {{"c:rel"}, A::Open, "C:\\Users\\u\\rel", ""},
        {{"D:rel"}, A::Open, "D:\\rel", ""},
        {{"--", "-dash"}, A::Open, "C:\\Users\\u\\-dash", ""},
        {{"--help"}, A::Help, "", ""},
        {{"C:\\a", "-h"}, A::Help, "", ""},
        {{"--version"}, A::Version, "", ""},
        {{"--bogus"}, A::Invalid, "", ""},
        {{"C:\\a", "C:\\b", "C:\\c"}, A::Open, "C:\\a", "C:\\b"},
        {{""}, A::Invalid, "", ""},
    };
    ExpectParsed(cases, "C:\\Users\\u");
    // Without a current folder only full paths can be taken.
    EXPECT_EQ(ParseStartArguments({"rel"}, "").action, A::Invalid);
    // A path starting with one separator still lacks a drive, which only the current folder could
    // supply.
    EXPECT_EQ(ParseStartArguments({"\\top"}, "").action, A::Invalid);
    EXPECT_EQ(ParseStartArguments({"C:\\abs"}, "").checkFolder, "C:\\abs");
}
#endif

// The help text must show the path it is handed, unchanged.
TEST(StartArguments, HelpNamesTheSettingsFile) {
    const std::string help = StartHelpText("/home/u/.config/pairview/pairview.INI");
    // The newline is part of the search, so nothing may follow the path on its line.
    EXPECT_NE(help.find("Settings file: /home/u/.config/pairview/pairview.INI\n"),
              std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
}

} // namespace
