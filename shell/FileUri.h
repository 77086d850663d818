#pragma once

#include "shell/PathText.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

/// `path` made absolute against the current folder, without resolving symbolic links.
std::string AbsolutePath(const std::string& path);
/// The file: URI of a local path (absolute or not), every byte that needs it percent-encoded, so
/// spaces, quotes, newlines and non-UTF-8 bytes survive. Empty when GLib refuses the path, and
/// for a path too long for the program that would open it (PathTooLongForSystem).
std::string PathToUri(const std::string& path);
/// PathToUri for every path, as QStrings (URIs are ASCII), skipping those that give none.
QStringList PathsToUris(const std::vector<std::string>& paths);
/// The folder part of `path`: everything up to and including its last '/' ("/" for "/x").
std::string FolderOfPath(const std::string& path);
/// The last element of `path` (no '/').
std::string NameOfPath(const std::string& path);
/// True when something (a dangling symbolic link included) exists at `path`, at any depth.
bool PathExists(const std::string& path);
