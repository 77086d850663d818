#pragma once

#include "engine/FileRecord.h"

#include <QString>

#include <ctime>
#include <string>
#include <vector>

class CFileListView;

/// A record as the engine delivers it (relative folder, no type name).
FileRecord MakeRecord(const std::string& name, const std::string& folder = {},
                      std::uint64_t size = 0, std::time_t modified = 0, bool isFolder = false);
/// Adds `records` to `list` under `root`, one AddFileRecord each.
void AddAll(CFileListView& list, const std::vector<FileRecord>& records,
            const std::string& root = "/r/");
/// The names of all items in their current order.
std::vector<std::string> ItemNames(const CFileListView& list);
/// The text the list shows in a cell.
QString CellText(const CFileListView& list, int row, int column);
/// Selects exactly the given rows (whole rows).
void SelectRows(CFileListView& list, const std::vector<int>& rows);

// Test classes, one per behaviour; each returns QTest::qExec's result.
int RunListTextsTest(int argc, char** argv);
int RunListSortTest(int argc, char** argv);
int RunListModesTest(int argc, char** argv);
int RunListSettingsTest(int argc, char** argv);
int RunListSelectionTest(int argc, char** argv);
int RunListEditTest(int argc, char** argv);
int RunListModelTest(int argc, char** argv);
