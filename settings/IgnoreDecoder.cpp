/*
 * Turns the percent-encoded text of an ignore sequence into raw bytes in one left-to-right pass,
 * then stores them with their length and id if they fit the fixed-size sequence.
 */
#include "settings/IgnoreDecoder.h"

#include <cstring>

int HexDigitValue(char c) noexcept {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool DecodeIgnoreString(std::string_view text, std::string& bytes) {
    bytes.clear();
    std::size_t j = 0;
    while (j < text.size()) {
        if (text[j] != '%') {
            bytes.push_back(text[j]);
            j += 1;
            continue;
        }
        if (j + 1 < text.size() && text[j + 1] == '%') {
            bytes.push_back('%');
            j += 2;
            continue;
        }
        // A digit missing at the end of the text counts as -1, so "%4" is refused, while "%41"
        // gives 4 * 16 + 1 = 65, the byte 'A'.
        const int high = j + 1 < text.size() ? HexDigitValue(text[j + 1]) : -1;
        const int low = j + 2 < text.size() ? HexDigitValue(text[j + 2]) : -1;
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<char>(high * 16 + low));
        j += 3;
    }
    return true;
}

bool DecodeIgnoreSequence(std::string_view text, int id, IgnoreSequence& out) {
    std::string bytes;
    if (!DecodeIgnoreString(text, bytes) || bytes.empty() ||
        bytes.size() > static_cast<std::size_t>(kMaxIgnoreSequenceLength))
        return false;
    // Written only after the checks, so a refused text leaves out unchanged and the copy below
    // stays within the length limit.
    out = IgnoreSequence{};
    out.length = static_cast<std::int32_t>(bytes.size());
    std::memcpy(out.bytes, bytes.data(), bytes.size());
    out.id = id;
    return true;
}
