#include "engine/EntryTable.h"
#include "engine/NameOrder.h"
#include "engine/NameSort.h"
#include "engine/PathSeparator.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Row {
    FileRecord record;
    CEntryTable::Kind kind = CEntryTable::KindUnknown;
};

std::string Fields(const FileRecord& r) {
    return r.folder + "|" + r.name + "|" + std::to_string(r.size) + "|" +
           std::to_string(r.modified) + "|" + std::to_string(r.isFolder) + "|" + r.typeName;
}

void Add(CEntryTable& table, const Row& row) {
    table.Append(row.record.folder, row.record.name, row.record.size, row.record.modified,
                 row.record.isFolder != 0, row.kind);
}

// Rows as a scan makes them: runs of entries per folder, a folder coming back after others,
// the root's empty folder, long and non-UTF-8 names, folders, every kind.
std::vector<Row> RandomRows(std::mt19937& rng, int count) {
    const std::vector<std::string> folders{
        "",      "a/",    "a/b/",  std::string(300, 'x') + "/", "\xd0\xa4\xff/", "a/b/c/d/",
        "a/bc/", "a/b/c", "q/a/b/"};
    const std::vector<std::string> names{
        "a", "A", "readme.TXT", "\xff\xfe", std::string(255, 'n'), "12345678z", "12345678", "x"};
    std::vector<Row> rows;
    std::size_t folder = 0;
    for (int i = 0; i < count; ++i) {
        if (rng() % 5 == 0)
            folder = rng() % folders.size();
        Row row;
        row.record.folder = folders[folder];
        row.record.name =
            names[rng() % names.size()] + (rng() % 2 ? std::to_string(rng() % 50) : "");
        row.record.isFolder = rng() % 7 == 0 ? 1 : 0;
        row.record.size = row.record.isFolder ? 0 : (static_cast<std::uint64_t>(rng()) << 20) + i;
        row.record.modified = static_cast<std::time_t>(rng() % 2 ? -static_cast<long>(rng() % 1000)
                                                                 : static_cast<long>(rng()));
        row.kind = static_cast<CEntryTable::Kind>(rng() % 3);
        rows.push_back(row);
    }
    return rows;
}

void ExpectRows(const CEntryTable& table, const std::vector<Row>& rows) {
    ASSERT_EQ(table.size(), rows.size());
    std::size_t i = 0;
    for (const FileRecord& copy : table) {
        const Row& row = rows[i];
        EXPECT_EQ(Fields(copy), Fields(row.record)) << i;
        EXPECT_EQ(table.Name(i), row.record.name) << i;
        EXPECT_EQ(std::strlen(table.NameText(i)), row.record.name.size())
            << "NUL after the name " << i;
        EXPECT_EQ(table.Folder(i), row.record.folder) << i;
        EXPECT_EQ(table.Size(i), row.record.size) << i;
        EXPECT_EQ(table.Modified(i), row.record.modified) << i;
        EXPECT_EQ(table.IsFolder(i), row.record.isFolder != 0) << i;
        EXPECT_EQ(table.KindOf(i), row.kind) << i;
        ++i;
    }
    EXPECT_EQ(i, rows.size());
}

// Every field comes back as it went in, through copies and through the accessors; CopyTo
// overwrites a used record completely.
TEST(EntryTable, EveryFieldComesBackAsAppended) {
    std::mt19937 rng(3);
    const std::vector<Row> rows = RandomRows(rng, 2000);
    CEntryTable table;
    for (const Row& row : rows)
        Add(table, row);
    ExpectRows(table, rows);
    FileRecord reused;
    reused.name = std::string(100, 'q');
    reused.folder = "old/";
    reused.typeName = "type";
    reused.isFolder = 1;
    table.CopyTo(0, reused);
    EXPECT_EQ(Fields(reused), Fields(rows[0].record));
    CEntryTable plain;
    plain.push_back(rows[1].record);
    EXPECT_EQ(plain.KindOf(0), CEntryTable::KindUnknown) << "a plain record's kind is not known";
    table.clear();
    EXPECT_TRUE(table.empty());
}

// Tables filled in pieces (as the scan threads fill theirs) and taken one after the other give
// the table one walker would have filled, pieces that split a folder's run included.
TEST(EntryTable, TakingPiecesInOrderEqualsOneTable) {
    std::mt19937 rng(5);
    const std::vector<Row> rows = RandomRows(rng, 3000);
    for (const int pieces : {1, 2, 7, 60}) {
        std::vector<CEntryTable> parts(static_cast<std::size_t>(pieces));
        for (std::size_t i = 0; i < rows.size(); ++i)
            Add(parts[i * parts.size() / rows.size()], rows[i]);
        CEntryTable whole;
        if (pieces == 7)
            whole.reserve(rows.size());
        for (CEntryTable& part : parts) {
            whole.TakeAll(part);
            EXPECT_TRUE(part.empty());
        }
        ExpectRows(whole, rows);
    }
}

// The table's sort gives exactly the order of a stable sort by CompareNames (equal names keep
// their order), and every field and kind moves with its entry.
TEST(EntryTable, SortByNameMovesWholeEntries) {
    std::mt19937 rng(9);
    std::vector<Row> rows = RandomRows(rng, 3000);
    CEntryTable table;
    for (const Row& row : rows)
        Add(table, row);
    std::vector<Row> expected = rows;
    std::stable_sort(expected.begin(), expected.end(), [](const Row& a, const Row& b) {
        return CompareNames(a.record.name, b.record.name) < 0;
    });
    SortTableByName(table);
    ExpectRows(table, expected);
}

// The folders of a chain cost memory in proportion to its depth, not to its square, filled in
// one table or in pieces (as the scan threads hand subtrees over), and each path comes back.
TEST(EntryTable, ChainsOfFoldersCostLinearMemory) {
    constexpr int kDepth = 5000; // whole paths would take 25 MB; the parts about 250 KB
    for (const int pieces : {1, 3, 50}) {
        std::vector<CEntryTable> parts(static_cast<std::size_t>(pieces));
        std::string folder;
        for (int depth = 0; depth < kDepth; ++depth) {
            parts[static_cast<std::size_t>(depth) * parts.size() / kDepth].Append(
                folder, "d", 0, 1, true, CEntryTable::KindSpecial);
            folder += std::string("d") + kPathSeparator;
        }
        CEntryTable chain;
        for (CEntryTable& part : parts)
            chain.TakeAll(part);
        ASSERT_EQ(chain.size(), static_cast<std::size_t>(kDepth));
        EXPECT_LT(chain.Bytes(), std::size_t{200} * kDepth) << pieces << " pieces";
        EXPECT_EQ(chain.Folder(kDepth - 1), folder.substr(0, folder.size() - 2));
        EXPECT_EQ(chain.FolderLength(kDepth - 1), folder.size() - 2);
        std::string path = "root";
        chain.AppendFolder(kDepth - 1, path);
        EXPECT_EQ(path, "root" + folder.substr(0, folder.size() - 2));
        // An entry appended after the pieces finds its folder's parents among them.
        chain.Append(folder, "f.txt", 1, 1, false, CEntryTable::KindRegular);
        EXPECT_EQ(chain.Folder(kDepth), folder);
        EXPECT_LT(chain.Bytes(), std::size_t{200} * kDepth) << pieces << " pieces";
    }
}

// Folders are equal, by SameFolder and by their keys, exactly when their paths are, within a
// table and across tables filled in other orders; paths without a final separator and parts
// that only begin alike are folders of their own. Paths built through one cache, from both
// tables in any order, are those appended.
TEST(EntryTable, FoldersCompareAsTheirPaths) {
    const std::vector<std::string> folders{"",       "a/",      "a/b/",      "a/bc/", "ab/",
                                           "a/b/c/", "a/b/c",   "a/b",       "b/a/",  "x/a/b/c/",
                                           "a//",    "\xff/a/", "a/b/c/d/e/"};
    std::mt19937 rng(11);
    CEntryTable tables[2];
    std::vector<std::string> added[2];
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 400; ++i) {
            const std::string& folder = folders[rng() % folders.size()];
            tables[side].Append(folder, "n", 0, 0, false, CEntryTable::KindRegular);
            added[side].push_back(folder);
        }
    }
    // As they are, numbered together, and after the numbers have gone out of date.
    for (const char* state : {"plain", "numbered", "changed"}) {
        if (state == std::string("numbered"))
            CEntryTable::NumberFolders(tables[0], tables[1]);
        if (state == std::string("changed")) {
            tables[1].Append("new/a/", "n", 0, 0, false, CEntryTable::KindRegular);
            added[1].push_back("new/a/");
            tables[1].Append("a/b/", "n", 0, 0, false, CEntryTable::KindRegular);
            added[1].push_back("a/b/");
        }
        CFolderPathCache cache;
        for (int x = 0; x < 2; ++x) {
            for (int y = 0; y < 2; ++y) {
                for (std::size_t i = 0; i < added[x].size(); i += 7) {
                    for (std::size_t j = 0; j < added[y].size(); j += 3) {
                        const bool same = added[x][i] == added[y][j];
                        EXPECT_EQ(tables[x].SameFolder(i, tables[y], j), same)
                            << state << " " << added[x][i] << " " << added[y][j];
                        if (same) {
                            EXPECT_EQ(tables[x].FolderKey(i), tables[y].FolderKey(j)) << state;
                        }
                        EXPECT_EQ(tables[x].FolderPath(j % added[x].size(), cache),
                                  added[x][j % added[x].size()])
                            << state;
                    }
                    EXPECT_EQ(tables[x].Folder(i), added[x][i]) << state;
                }
            }
        }
    }
}

// A name longer than any file system allows is refused and leaves the table as it was.
TEST(EntryTable, OverlongNameIsRefused) {
    CEntryTable table;
    table.Append("a/", "kept", 1, 2, false, CEntryTable::KindRegular);
    EXPECT_THROW(table.Append("b/", std::string(70000, 'n'), 1, 2, false, CEntryTable::KindRegular),
                 std::length_error);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.Name(0), "kept");
    EXPECT_EQ(table.Folder(0), "a/");
}

} // namespace
