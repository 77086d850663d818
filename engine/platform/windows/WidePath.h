#pragma once

#include <cstddef>
#include <string>

// Paths between the engine (UTF-8 inside) and the Windows calls (UTF-16). The conversion is
// WTF-8: an unpaired surrogate, which a Windows name may hold and UTF-8 cannot, is kept as its
// own three bytes (ED A0..BF xx), so that every name the system lists opens again, compares by
// its bytes and can be printed escaped.

/// The UTF-16 form of a WTF-8 text (invalid bytes become U+FFFD).
std::wstring WideFromUtf8(const std::string& text);
/// The WTF-8 form of `size` UTF-16 units.
std::string Utf8FromWide(const wchar_t* text, std::size_t size);
/// A path as the user typed it, made a full path the Windows calls take at any length: '/'
/// becomes '\\', a relative path is made full against the current folder, and the prefix
/// \\?\ (\\?\UNC\ for \\server\share) is put in front, so that no 260-character limit applies.
std::wstring WidePath(const std::string& path);
/// A name or relative path for a call relative to an open folder: UTF-16, '/' as '\\', no
/// prefix.
std::wstring WideRelative(const std::string& path);
