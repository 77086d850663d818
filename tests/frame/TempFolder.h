#pragma once

// A temporary folder and whole-file reading for the frame's plain tests.

#include "TempTree.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

/// A temporary tree named the way these tests join paths: `temp / "name"`.
class TempFolder : public TempTree {
public:
    /// The path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return Path(name); }
    /// The folder itself.
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path{Root()};
};

/// The whole content of a file; empty when it cannot be read.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
