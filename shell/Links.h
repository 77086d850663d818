#pragma once

#include "shell/Trash.h"

#include <string>
#include <vector>

/// The name of the `n`-th link to `name`: "Ссылка на <name>", from n = 2 on "Ссылка на <name> (n)".
std::string LinkName(const std::string& name, int n);
/// Creates a symbolic link to `path` in the same folder, under the first LinkName not yet taken;
/// never replaces anything. Stores the link's path in `linkPath` when given. False with the
/// Russian reason (for example a file system without links) and the system's words in
/// `detail` when no link could be made.
bool MakeLink(const std::string& path, std::string* linkPath, std::string* reason,
              std::string* detail = nullptr);
/// MakeLink for every path; returns those that got no link.
std::vector<FileOpFailure> MakeLinks(const std::vector<std::string>& paths);
