#pragma once

#include "shell/Trash.h"

#include <functional>
#include <string>
#include <vector>

class QObject;

/// True when a file manager offers org.freedesktop.FileManager1 on the session bus (running or
/// startable on demand).
bool FileManagerAvailable();

/// How a file manager call ended: true when the file manager answered, false on an error, on
/// the time-out, or when there is no file manager at all.
using FileManagerReply = std::function<void(bool answered)>;

// The calls below never wait: all `paths` go in one call, and `reply` runs once, later, on the
// thread of `context` (the user interface), or at once when no file manager is there. When
// `context` is destroyed first, `reply` never runs.

/// Asks the file manager to show `paths` selected in their folders.
void FileManagerShowItems(const std::vector<std::string>& paths, QObject* context,
                          FileManagerReply reply);
/// Asks the file manager to open the folders `paths`.
void FileManagerShowFolders(const std::vector<std::string>& paths, QObject* context,
                            FileManagerReply reply);
/// Asks the file manager for its properties window of `paths`.
void FileManagerShowItemProperties(const std::vector<std::string>& paths, QObject* context,
                                   FileManagerReply reply);
/// Sets how long a file manager may take to answer before the caller's fallback runs (tests
/// use a short time); returns the previous value.
int SetFileManagerTimeout(int milliseconds);

/// The folders that could not be shown, each once, in the order of the paths, with the reason.
using ShownFoldersReply = std::function<void(const std::vector<FileOpFailure>& failedFolders)>;
/// Shows every path selected in its folder: one call to the file manager when there is one;
/// when there is none, or it fails or does not answer in time, each path's folder is opened
/// with its default application instead, one start per path. A path too long to hand to the
/// file manager (PathTooLongForSystem) always has its folder opened that way (and fails when
/// the folder's own path is too long). `reply` (which may be empty) gets the folders that
/// could not be opened; it runs as FileManagerShowItems' reply does.
void ShowInContainingFolders(const std::vector<std::string>& paths, QObject* context,
                             ShownFoldersReply reply);
