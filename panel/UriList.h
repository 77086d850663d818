#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The local paths named by a text/uri-list, as a file manager drags them: one URI per line (CR
/// LF or LF), lines beginning with '#' skipped. Only "file:" URIs with an empty host or
/// "localhost" count; their %-escapes are decoded to the path's bytes, which need not be UTF-8.
/// Other URIs, and ones with a broken escape or an escaped NUL, are left out. Plain C++.
std::vector<std::string> LocalPathsFromUriList(std::string_view data);
