#include "shell/Trash.h"

#include "shell/DeepPath.h"
#include "shell/FailureMessage.h"
#include "shell/FileUri.h"
#include "shell/SystemErrors.h"

#include <gio/gio.h>

std::optional<FileOpFailure> TrashOne(const std::string& path) {
    const std::string absolute = AbsolutePath(path);
    // GIO trashes by whole path; the file stays, and the caller may offer to delete it for good.
    if (PathTooLongForSystem(absolute)) {
        if (!PathExists(absolute))
            return std::nullopt;
        return FileOpFailure{path, kPathTooLongForTrash, {}, RemovalRefused(absolute)};
    }
    // Moving an entry to the trash takes it out of its folder: a folder that refuses that
    // refuses the trash too, so GIO is not asked.
    if (const int refused = RemovalRefused(absolute); refused != 0 && PathExists(absolute)) {
        FileOpFailure failure = FailureFromErrno(path, refused);
        failure.folderRefuses = refused;
        return failure;
    }
    GFile* file = g_file_new_for_path(absolute.c_str());
    GError* error = nullptr;
    std::optional<FileOpFailure> failure;
    if (!g_file_trash(file, nullptr, &error) && PathExists(path)) {
        const bool io = error != nullptr && error->domain == G_IO_ERROR;
        // Not supported, for the trash, is a volume without one (a tmpfs, a stick without
        // .Trash): the general text would also speak of programs for the file's type.
        const std::string reason = io && error->code == G_IO_ERROR_NOT_SUPPORTED
                                       ? kNoTrashOnVolume
                                       : GioErrorText(io ? error->code : -1);
        failure = FileOpFailure{path, reason, error != nullptr ? error->message : ""};
    }
    g_clear_error(&error);
    g_object_unref(file);
    if (failure)
        failure->folderRefuses = RemovalRefused(path);
    return failure;
}

std::optional<FileOpFailure> DeleteOne(const std::string& path) {
    const int error = RemoveEntry(AbsolutePath(path));
    if (error != 0 && PathExists(path))
        return FailureFromErrno(path, error);
    return std::nullopt;
}

std::vector<FileOpFailure> TrashFiles(const std::vector<std::string>& paths) {
    std::vector<FileOpFailure> failed;
    for (const std::string& path : paths) {
        if (std::optional<FileOpFailure> failure = TrashOne(path))
            failed.push_back(std::move(*failure));
    }
    return failed;
}

std::vector<FileOpFailure> DeletePermanently(const std::vector<std::string>& paths) {
    std::vector<FileOpFailure> failed;
    for (const std::string& path : paths) {
        if (std::optional<FileOpFailure> failure = DeleteOne(path))
            failed.push_back(std::move(*failure));
    }
    return failed;
}
