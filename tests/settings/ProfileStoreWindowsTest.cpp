// The settings store's faults only Windows has: the read-only attribute, another program holding
// the file without sharing it, attributes kept across a replacement, a write's copy held open,
// writes killed by TerminateProcess; and where a Windows copy keeps its settings.

#include "ProfileStoreFixture.h"

#include "settings/SettingsLocation.h"
#include "settings/platform/windows/WideText.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <windows.h>
// <windows.h> names its own profile functions as macros; these tests call the store's.
#undef GetProfileInt
#undef GetProfileString
#undef WriteProfileString

namespace {

/// An open handle, closed at the end of its scope.
class Held {
public:
    explicit Held(HANDLE h) : m_h(h) {}
    ~Held() { Close(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    bool Valid() const { return m_h != INVALID_HANDLE_VALUE && m_h != nullptr; }
    void Close() {
        if (Valid())
            CloseHandle(m_h);
        m_h = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_h;
};

DWORD AttributesOf(const std::string& path) {
    return GetFileAttributesW(WidePath(path).c_str());
}

/// The folder this test program lies in (its helper programs lie beside it).
std::wstring ProgramFolder() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

TEST(ProfilePath, WindowsPathsUseEitherSeparator) {
    const struct {
        const char* exe;
        const char* ini;
    } cases[] = {
        {"C:\\Tools\\tool.exe", "C:\\Tools\\tool.INI"},
        {"C:\\Tools\\tool", "C:\\Tools\\tool.INI"},
        {"C:\\a.b\\tool", "C:\\a.b\\tool.INI"},
        {"C:/a.b/tool", "C:/a.b/tool.INI"},
        {"C:\\a.b/tool.x.exe", "C:\\a.b/tool.x.INI"},
        {"\\\\server\\share.d\\pairview.exe", "\\\\server\\share.d\\pairview.INI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfilePathForExecutable(c.exe), c.ini) << c.exe;
}

TEST_F(ProfileStoreTest, TheReadOnlyAttributeMakesWritesFailQuietly) {
    WriteFile(m_ini, "[Window]\r\nLeft=1\r\n");
    ASSERT_TRUE(SetFileAttributesW(WidePath(m_ini).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(ProfileFileIsWritable());
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 2));
    EXPECT_FALSE(WriteProfileInt("Window", "Top", 2));
    EXPECT_EQ(ReadFile(m_ini), "[Window]\r\nLeft=1\r\n");
    EXPECT_EQ(GetProfileInt("Window", "Left", 0), 1);

    ASSERT_TRUE(SetFileAttributesW(WidePath(m_ini).c_str(), FILE_ATTRIBUTE_NORMAL));
    SetProfileFileName(m_ini);
    EXPECT_TRUE(ProfileFileIsWritable());
    ASSERT_TRUE(WriteProfileInt("Window", "Left", 2));
    EXPECT_EQ(ReadFile(m_ini), "[Window]\r\nLeft=2\r\n");
}

TEST_F(ProfileStoreTest, AFileAnotherProgramHoldsWithoutSharingIsNeitherReadNorReplaced) {
    WriteFile(m_ini, "[Window]\r\nLeft=1\r\n");
    int reports = 0;
    SetProfileWriteFailureHandler([&](const std::string&) { ++reports; });
    {
        Held other(CreateFileW(WidePath(m_ini).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(other.Valid());
        EXPECT_EQ(GetProfileInt("Window", "Left", 7), 7);
        EXPECT_FALSE(WriteProfileInt("Window", "Left", 2));
        EXPECT_EQ(reports, 1);
    }
    EXPECT_EQ(ReadFile(m_ini), "[Window]\r\nLeft=1\r\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"tool.INI"});
    EXPECT_EQ(GetProfileInt("Window", "Left", 7), 1);
    ASSERT_TRUE(WriteProfileInt("Window", "Left", 3));
    EXPECT_EQ(GetProfileInt("Window", "Left", 7), 3);
}

TEST_F(ProfileStoreTest, AFolderInTheFilesPlaceReadsAsMissingAndIsNotReplaced) {
    ASSERT_TRUE(std::filesystem::create_directory(m_ini));
    EXPECT_EQ(GetProfileInt("Window", "Left", 4), 4);
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 1));
    EXPECT_TRUE(std::filesystem::is_directory(m_ini));
}

TEST_F(ProfileStoreTest, AReplacementKeepsTheHiddenAttribute) {
    WriteFile(m_ini, "[Window]\r\nLeft=1\r\n");
    ASSERT_TRUE(SetFileAttributesW(WidePath(m_ini).c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(WriteProfileInt("Window", "Left", 2));
    EXPECT_NE(AttributesOf(m_ini) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(ReadFile(m_ini), "[Window]\r\nLeft=2\r\n");
}

TEST_F(ProfileStoreTest, StartUpRemovesOnlyCopiesThatNoWriteHolds) {
    WriteFile(m_ini, "[Window]\nLeft=1\n");
    const std::string dead = JoinSettingsPath(m_folder, ".tool.INI.tmp-a1B2c3");
    const std::string held = JoinSettingsPath(m_folder, ".tool.INI.tmp-Zz9yX8");
    const std::vector<std::string> kept = {".tool.INI.tmp-short", ".other.INI.tmp-a1B2c3",
                                           "tool.INI.tmp-a1B2c3"};
    WriteFile(dead, "[Window]\nLef");
    WriteFile(held, "[Window]\nLeft=");
    for (const std::string& name : kept)
        WriteFile(JoinSettingsPath(m_folder, name), "x");
    // As a running write holds its copy: only its rename is shared.
    Held holder(CreateFileW(WidePath(held).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder.Valid());

    RemoveLeftoverProfileCopies();
    EXPECT_FALSE(Exists(dead));
    EXPECT_TRUE(Exists(held));
    for (const std::string& name : kept)
        EXPECT_TRUE(Exists(JoinSettingsPath(m_folder, name))) << name;
    EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=1\n");

    holder.Close(); // the write was killed: its copy goes at the next start
    RemoveLeftoverProfileCopies();
    EXPECT_FALSE(Exists(held));
}

TEST_F(ProfileStoreTest, KilledWritesLeaveTheOldOrTheNewFileAndNoCopies) {
    ASSERT_TRUE(WriteProfileString("S", "v", "0"));
    const std::wstring writer = ProgramFolder() + L"profile_writer.exe";
    for (int kill = 0; kill < 10; ++kill) {
        std::wstring command = L"\"" + writer + L"\" \"" + WideText(m_ini) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessW(writer.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                   nullptr, nullptr, &startup, &process));
        // Killed once its writes are under way, a little later each round.
        for (int wait = 0; wait < 2000 && GetProfileInt("S", "v", 0) < 1; ++wait)
            Sleep(5);
        Sleep(static_cast<DWORD>(kill * 3));
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        // Whatever the moment of the kill, the file is whole.
        EXPECT_GE(GetProfileInt("S", "v", -1), 0) << kill;
        EXPECT_EQ(GetProfileString("S", "end"), "yes") << kill;
        ASSERT_TRUE(WriteProfileString("S", "v", "0"));
    }
    RemoveLeftoverProfileCopies();
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"tool.INI"});
}

/// A temp folder with an executable's folder in it, and a fake environment.
class WindowsLocationTest : public ProfileStoreTest {
protected:
    SettingsLocation Choose(const std::string& exeFolder) {
        return ChooseSettingsLocation(JoinSettingsPath(exeFolder, "pairview.exe"), {},
                                      [this](const char* n) {
                                          const auto it = m_env.find(n);
                                          return it == m_env.end() ? nullptr : it->second.c_str();
                                      });
    }
    std::map<std::string, std::string> m_env{{"APPDATA", JoinSettingsPath(m_folder, "Roaming")},
                                             {"LOCALAPPDATA", JoinSettingsPath(m_folder, "Local")}};
};

TEST_F(WindowsLocationTest, AWritableFolderKeepsTheSettingsBesideTheProgram) {
    const SettingsLocation where = Choose(m_folder);
    EXPECT_TRUE(where.besideProgram);
    EXPECT_EQ(where.profilePath, JoinSettingsPath(m_folder, "pairview.INI"));
    EXPECT_EQ(where.resultsLogPath, JoinSettingsPath(m_folder, "Compare.log"));
    EXPECT_TRUE(PrepareSettingsLocation(where));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{}); // no probe or folder left behind
}

TEST_F(WindowsLocationTest, AnUnwritableFolderUsesTheUsersAppData) {
    // A folder that cannot be written to (here: one that is not there, as Program Files is
    // to a user without rights).
    const SettingsLocation where = Choose(JoinSettingsPath(m_folder, "Program Files\\Pairview"));
    EXPECT_FALSE(where.besideProgram);
    EXPECT_EQ(where.profilePath, m_folder + "\\Roaming\\Pairview\\pairview.INI");
    EXPECT_EQ(where.resultsLogPath, m_folder + "\\Local\\Pairview\\Compare.log");
    ASSERT_TRUE(PrepareSettingsLocation(where));
    EXPECT_TRUE(std::filesystem::is_directory(m_folder + "\\Roaming\\Pairview"));
    EXPECT_TRUE(std::filesystem::is_directory(m_folder + "\\Local\\Pairview"));

    // Without the variables (or with relative ones): the user's known folders.
    m_env = {{"APPDATA", "Roaming"}};
    const SettingsLocation known = Choose(JoinSettingsPath(m_folder, "missing"));
    EXPECT_TRUE(known.profilePath.ends_with("\\Pairview\\pairview.INI")) << known.profilePath;
    EXPECT_EQ(known.profilePath.find(":\\"), 1u) << known.profilePath;
    EXPECT_TRUE(known.resultsLogPath.ends_with("\\Pairview\\Compare.log")) << known.resultsLogPath;
}

TEST(WindowsEnvironment, VariablesAreReadAsUtf8) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"PAIRVIEW_TEST_FOLDER", L"C:\\Пользователи\\Ёж"));
    // The C runtime keeps its own copy of the environment: set it there too.
    ASSERT_EQ(_wputenv(L"PAIRVIEW_TEST_FOLDER=C:\\Пользователи\\Ёж"), 0);
    const char* value = ProcessEnvironment("PAIRVIEW_TEST_FOLDER");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::string(value), "C:\\Пользователи\\Ёж");
    EXPECT_EQ(ProcessEnvironment("PAIRVIEW_TEST_UNSET_VARIABLE"), nullptr);
}

} // namespace
