// pairview-cli.exe on what only Windows has: a file another program holds open without sharing
// it, names in UTF-16 on the command line, and bytes written unchanged to a file.

#include "CliProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <windows.h>

namespace {

std::wstring Wide(const std::string& text) {
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

TEST(CliWindows, AFileHeldWithoutSharingIsNamedAndFailsTheRun) {
    TempTree t;
    t.File("L/a.txt", "same bytes");
    t.File("R/a.txt", "same bytes");
    t.File("R/b.txt", "other");
    t.Folder("scratch");
    const std::string held = t.Path("R/a.txt");
    const HANDLE other = CreateFileW(Wide(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    const CliOutcome got =
        RunCli({"--by", "size,content", t.Path("L"), t.Path("R")}, t.Path("scratch"));
    CloseHandle(other);
    EXPECT_EQ(got.status, 2) << got.err;
    EXPECT_EQ(got.out, "") << "an unread file is never equal";
    const std::string named = "pairview-cli: cannot read " + held + ": ";
    const std::size_t at = got.err.find(named);
    ASSERT_NE(at, std::string::npos) << got.err;
    // The system's own words follow, on the same line.
    const std::size_t end = got.err.find('\n', at);
    EXPECT_GT(end, at + named.size()) << got.err;

    // Released, the same run finds the pair equal.
    const CliOutcome after =
        RunCli({"--by", "size,content", t.Path("L"), t.Path("R")}, t.Path("scratch"));
    EXPECT_EQ(after.status, 1) << after.err;
    EXPECT_EQ(after.out, "L\t" + t.Path("L/a.txt") + "\nR\t" + t.Path("R/a.txt") + "\n");
}

TEST(CliWindows, CyrillicNamesPassTheCommandLineAndReachAFileAsUtf8) {
    TempTree t;
    t.File("Папка/Отчёт за год.txt", "годовой");
    t.File("Ёлка/глубже/Отчёт за год.txt", "годовой");
    t.Folder("scratch");
    const CliOutcome got = RunCli({t.Path("Папка"), t.Path("Ёлка")}, t.Path("scratch"));
    EXPECT_EQ(got.status, 1) << got.err;
    // UTF-8 bytes and LF line ends, exactly as on Linux: no CR LF, no code page.
    EXPECT_EQ(got.out, "L\t" + t.Path("Папка/Отчёт за год.txt") + "\nR\t" +
                           t.Path("Ёлка/глубже/Отчёт за год.txt") + "\n");
}

} // namespace
