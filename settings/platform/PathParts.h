#pragma once

#include <string>
#include <string_view>

// Splitting the settings store's paths into folder and name, with the system's separators:
// '/' on Linux; '\' and '/' on Windows, where new paths get '\'.

#if defined(_WIN32)
/// The separator put between a folder and a name.
inline constexpr char kSettingsSeparator = '\\';
/// Every character that separates the parts of a path.
inline constexpr std::string_view kSettingsSeparators = "\\/";
#else
inline constexpr char kSettingsSeparator = '/';
inline constexpr std::string_view kSettingsSeparators = "/";
#endif

/// The position of the last separator of `path`, or npos.
std::size_t LastSettingsSeparator(std::string_view path);
/// The folder part of a path ("." for a bare name; a root keeps its separator: "/", "C:\").
std::string SettingsFolderOf(const std::string& path);
/// The last part of a path.
std::string SettingsNameOf(const std::string& path);
/// `folder` and `name` joined by one separator (none added after a root's own).
std::string JoinSettingsPath(const std::string& folder, std::string_view name);
