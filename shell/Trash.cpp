#include "shell/Trash.h"

#include "shell/FileUri.h"

#include <gio/gio.h>

#include <filesystem>
#include <system_error>

std::vector<FileOpFailure> TrashFiles(const std::vector<std::string>& paths)
{
    std::vector<FileOpFailure> failed;
    for (const std::string& path : paths) {
        GFile* file = g_file_new_for_path(AbsolutePath(path).c_str());
        GError* error = nullptr;
        if (!g_file_trash(file, nullptr, &error) && PathExists(path))
            failed.push_back({path, error != nullptr ? error->message : ""});
        g_clear_error(&error);
        g_object_unref(file);
    }
    return failed;
}

std::vector<FileOpFailure> DeletePermanently(const std::vector<std::string>& paths)
{
    std::vector<FileOpFailure> failed;
    for (const std::string& path : paths) {
        std::error_code error;
        std::filesystem::remove_all(std::filesystem::path(path), error);
        if (error && PathExists(path))
            failed.push_back({path, error.message()});
    }
    return failed;
}
