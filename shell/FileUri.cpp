/*
 * Turns local paths into file URIs and splits them into folder and name; PathToUri makes a path
 * absolute first, and PathsToUris collects its results for Qt callers.
 */
#include "shell/FileUri.h"

#include "shell/DeepPath.h"

#include <glib.h>

#include <filesystem>

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || path.front() == '/')
        return path;
    std::error_code error;
    // Uses the error code form, which does not throw when the current folder cannot be read; the
    // path is then returned unchanged.
    const auto absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    return error ? path : absolute.string();
}

std::string PathToUri(const std::string& path) {
    const std::string absolute = AbsolutePath(path);
    // The program that gets the URI opens it by its path, which the system would refuse.
    if (PathTooLongForSystem(absolute))
        return {};
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, &error);
    if (uri == nullptr) {
        g_clear_error(&error);
        return {};
    }
    // Copied before g_free, as GLib allocated the string and the caller gets a std::string.
    std::string result(uri);
    g_free(uri);
    return result;
}

QStringList PathsToUris(const std::vector<std::string>& paths) {
    QStringList uris;
    // The result can be shorter than `paths`, so positions in the two lists need not match.
    for (const std::string& path : paths) {
        const std::string uri = PathToUri(path);
        if (!uri.empty())
            uris << QString::fromLatin1(uri.data(), static_cast<qsizetype>(uri.size()));
    }
    return uris;
}

// "/a/b" gives "/a/", and "b" gives an empty string.
std::string FolderOfPath(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOfPath(const std::string& path) {
    const auto slash = path.rfind('/');
    // A path ending in '/' gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool PathExists(const std::string& path) {
    return EntryExists(path);
}
