#pragma once

#include <string>
#include <string_view>

// The settings store's paths are UTF-8; the Windows calls take UTF-16.

/// `text` (UTF-8) as UTF-16.
std::wstring WideText(std::string_view text);
/// `path` (UTF-8) as a UTF-16 path for the file calls: a full path ("C:\...", "\\server\...")
/// gets the \\?\ prefix, so that no length limit applies; '/' becomes '\' there.
std::wstring WidePath(std::string_view path);
/// `text` (UTF-16) as UTF-8.
std::string Utf8Text(std::wstring_view text);
