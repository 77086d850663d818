#pragma once

#include <cstddef>
#include <string_view>

/// Length in bytes of the well-formed UTF-8 sequence that starts at `text[at]` (1 to 4), or 0
/// when the bytes there are not one (a stray continuation byte, an overlong form, a surrogate,
/// a code point above U+10FFFF, a sequence cut short). `at` must be inside `text`.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) noexcept;

/// The code point of the well-formed sequence of `length` bytes at `text[at]`.
char32_t Utf8CodePoint(std::string_view text, std::size_t at, std::size_t length) noexcept;
