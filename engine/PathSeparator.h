#pragma once

#include <string>

/// The folder separator of the system's paths: roots end with it, relative folders are made
/// of names each followed by it, and a full path is root + folder + name.
#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

/// `folder` with one separator appended unless it already ends with one (an empty text stays
/// empty): how a root is kept, as typed. On Windows a typed '/' counts as a separator too.
inline std::string WithTrailingSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == kPathSeparator || folder.back() == '/')
        return folder;
    return folder + kPathSeparator;
}
