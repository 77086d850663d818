#pragma once

#include <QIcon>
#include <QString>

#include <string>
#include <vector>

/// Starts the program that opens `uri` (any scheme); true when one was started. On failure
/// `error` (when given) may get the system's own words.
using UriLauncher = bool (*)(const std::string& uri, std::string* error);

/// Opens `uri` with the desktop's default application for it (GIO's registry, never a shell).
/// False when no application could be started, with the Russian reason in `error` and the
/// system's own words in `detail` when given.
bool OpenUriWithDefault(const std::string& uri, std::string* error = nullptr,
                        std::string* detail = nullptr);
/// OpenUriWithDefault on the file: URI of a local path (files and folders alike); a path too
/// long for the program to open (PathTooLongForSystem) fails with that reason.
bool OpenPathWithDefault(const std::string& path, std::string* error = nullptr,
                         std::string* detail = nullptr);
/// Replaces the launcher behind OpenUriWithDefault; nullptr restores GIO's. Returns the old one
/// (nullptr for GIO's). A replaced launcher's failures get the general reason.
UriLauncher SetUriLauncher(UriLauncher launcher);

/// One application that can open a file type.
struct AppChoice {
    std::string id;           ///< Desktop file id, e.g. "org.gnome.gedit.desktop".
    QString name;             ///< Its name for the menu.
    QIcon icon;               ///< Its icon; null when it has none.
    bool recommended = false; ///< Registered for the type itself (not only a parent type).
};

/// The content type of `path` ("inode/directory" for folders), from its contents when they can be
/// read, else from its name.
std::string ContentTypeOfPath(const std::string& path);
/// The applications registered for the type of `path`: recommended ones first, then the others.
std::vector<AppChoice> ApplicationsForPath(const std::string& path);
/// Starts application `appId` with `paths` as its files; false with the Russian reason (and
/// the system's words in `detail`) when it fails; nothing is started when one of the paths is
/// too long for the program to open.
bool OpenWithApplication(const std::string& appId, const std::vector<std::string>& paths,
                         std::string* error = nullptr, std::string* detail = nullptr);
