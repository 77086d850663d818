// pairview-cli's own texts, in-process: the progress line and the messages about the roots, in
// English; a root that is not a folder says so, on real entries of a temp tree.

#include "TempTree.h"

#include "cli/CliMain.h"
#include "cli/Progress.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

TEST(CliTexts, TheProgressLineIsEnglish) {
    EXPECT_EQ(CProgress::ScanningText(12, 3), "Listing files: found 12 ...");
    EXPECT_EQ(CProgress::ScanningText(0, 0), "Listing files: found 0 ");
    EXPECT_EQ(CProgress::ResultsText(7), "Files reported: 7");
}

TEST(CliTexts, EachFaultOfARootIsNamed) {
    const TempTree tree;
    tree.File("file", "x");
    tree.Folder("folder");
    tree.Fifo("fifo");
    tree.Link("loop", "loop");
    tree.Link("dangling", "nowhere");
    const std::string b = tree.Root() + "/";
    const struct {
        RunInputFault fault;
        std::string path;
        std::string text;
    } cases[] = {
        {RunInputFault::NoFolder, "", "no folder given: both folders must be named"},
        {RunInputFault::CheckFolderMissing, b + "missing/",
         "folder \"" + b + "missing/\" does not exist"},
        {RunInputFault::SearchFolderMissing, b + "folder/missing//",
         "folder \"" + b + "folder/missing//\" does not exist"},
        {RunInputFault::CheckFolderMissing, b + "dangling/",
         "folder \"" + b + "dangling/\" does not exist"},
        {RunInputFault::CheckFolderMissing, b + "file/", "\"" + b + "file/\" is not a folder"},
        {RunInputFault::SearchFolderMissing, b + "fifo/", "\"" + b + "fifo/\" is not a folder"},
        {RunInputFault::CheckFolderMissing, b + "file/below/",
         "\"" + b + "file/below/\" is not a folder"},
        {RunInputFault::CheckFolderMissing, b + "loop/",
         "folder \"" + b + "loop/\" cannot be reached: " + std::strerror(ELOOP)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RootFaultText({c.fault, c.path}), c.text) << c.path;
}

} // namespace
