/*
 * Finds out whether users outside a folder's owner and group can get to a path, and copies a
 * program elsewhere when they cannot. WhyOthersCannotReach runs Barrier on each folder from the
 * root down and returns the first reason found; an empty string means reachable, and the other
 * functions build on that.
 */
#include "Unprivileged.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Why others cannot pass through the folder `at`, or empty when they can.
std::string Barrier(const fs::path& at, const fs::path& target) {
    struct stat st {};
    if (::stat(at.c_str(), &st) != 0)
        return at.string() + " cannot be looked at";
    // Passing through a folder takes its search bit, not its read bit.
    if (!S_ISDIR(st.st_mode) || (st.st_mode & S_IXOTH) != 0)
        return {};
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
    return at.string() + " (mode " + mode + ") lets only its owner and group through: a user " +
           "without privileges cannot reach " + target.string();
}

} // namespace

std::string WhyOthersCannotReach(const std::string& path) {
    const fs::path full = fs::absolute(path).lexically_normal();
    fs::path at = full.root_path();
    // `at` is tested before the next part is added: for "/a/b" the loop tests "/" and "/a", and
    // the final call tests "/a/b".
    for (const fs::path& part : full.relative_path()) {
        if (std::string why = Barrier(at, full); !why.empty())
            return why;
        at /= part;
    }
    return Barrier(at, full);
}

std::string WhyOthersCannotReachTempTrees() {
    const char* tmp = std::getenv("TMPDIR");
    return WhyOthersCannotReach(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp");
}

std::string ProgramOthersCanRun(const std::string& program, const std::string& folder) {
    // Only the folders are tested, not the program's own mode.
    if (WhyOthersCannotReach(fs::path(program).parent_path().string()).empty())
        return program;
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const fs::path copy = fs::path(folder) / fs::path(program).filename();
    std::error_code error;
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing, error);
    if (error)
        throw std::runtime_error("cannot copy " + program + " to " + copy.string() + ": " +
                                 error.message());
    // Set explicitly because copy_file carries over the source's mode, which may shut others out.
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    return copy.string();
}
