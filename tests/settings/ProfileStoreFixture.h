/*
 * Gives the settings store's tests a temp folder of their own and raw access to the bytes in it.
 * The store is process-wide: SetUp points it at the folder's INI file, and TearDown removes the
 * hooks and the file name a test may have set. Tests write bytes, call the store and compare the
 * file's bytes and the folder's names with what they expect.
 */
#pragma once

#include "TempTree.h"

#include "settings/ProfileDocument.h"
#include "settings/ProfileStore.h"
#include "settings/platform/PathParts.h"
#include "settings/platform/ProfileFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

/// A fresh temp folder with the store pointed at "<folder>/tool.INI".
class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { SetProfileFileName(m_ini); }
    // Tests install failure handlers that capture their locals by reference, so a handler left in
    // place would refer to variables that are gone.
    void TearDown() override {
        SetProfileNamedTempFiles(false);
#if !defined(_WIN32)
        SetProfileReadFunction(nullptr);
#endif
        SetProfileWriteFailureHandler(nullptr);
        SetProfileFileName({});
    }

    static void WriteFile(const std::string& path, const std::string& bytes) {
        // Binary mode keeps "\n" and "\r\n" as given on every system. The temporary stream closes
        // at the end of the statement, so the bytes are in the file before the store reads it.
        std::ofstream(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static bool Exists(const std::string& path) {
        std::error_code ignored;
        // The link itself is looked at, so a dangling symlink counts as existing.
        return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
    }
    /// Names in the folder, sorted, for spotting stray temp files.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    /// The lines, each ended as the store ends the lines of a new file.
    static std::string NewLines(std::initializer_list<std::string_view> lines) {
        std::string text;
        for (const std::string_view line : lines) {
            text.append(line);
            text.append(kProfileNewLine);
        }
        return text;
    }

    // Members are initialised in this order, and each needs the one before it.
    const TempTree m_tree;
    const std::string m_folder = m_tree.Root();
    const std::string m_ini = JoinSettingsPath(m_folder, "tool.INI");
};
