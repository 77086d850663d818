#pragma once

#include "shell/Trash.h"

#include <QString>

#include <string>
#include <vector>

// The one way the file commands tell the user what failed: a Russian line per item, the
// system's own words kept apart for the message box's details.

/// The reason given for a path too long to be handed to another program, to GIO or to a file
/// manager (see PathTooLongForSystem).
extern const char* const kPathTooLongReason;
/// The same for the trash, which takes whole paths.
extern const char* const kPathTooLongForTrash;
/// The reason given when the trash refuses an item because its volume has no trash.
extern const char* const kNoTrashOnVolume;

/// `path` as a message shows it: the whole path, its middle left out ("…") when it is too long
/// for one line of a message box, so that the beginning and the item's name stay visible.
QString PathForMessage(const std::string& path);
/// The failures, one line each (`what` "path": reason, or without the reason when it is
/// empty), the first few only, then "…" when there are more.
QString DescribeFailures(const char* what, const std::vector<FileOpFailure>& failed);
/// The system's own messages of `failed`, one line each ("path: message"), for a message
/// box's details; empty when none has one.
QString FailureDetails(const std::vector<FileOpFailure>& failed);
