#pragma once

#include "engine/IgnoreSequence.h"

#include <string>
#include <string_view>

/// Value of one hexadecimal digit: '0'-'9' give 0-9, 'A'-'F' and 'a'-'f' give 10-15, any other
/// character -1.
int HexDigitValue(char c) noexcept;

/// Decodes the settings file's percent-encoded form of an ignore sequence, byte by byte:
/// "%%" is one '%', "%" with two hex digits one byte of that value, any other byte itself.
/// Returns false (and leaves `bytes` unspecified) when a '%' is followed by anything else.
/// An empty text succeeds with no bytes.
bool DecodeIgnoreString(std::string_view text, std::string& bytes);

/// Decodes `text` into `out` with the given id. Returns false when the text cannot be decoded,
/// decodes to no bytes, or decodes to more than kMaxIgnoreSequenceLength bytes.
bool DecodeIgnoreSequence(std::string_view text, int id, IgnoreSequence& out);
