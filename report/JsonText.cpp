/*
 * Builds JSON by appending directly to a string the caller owns. CJsonObject places commas and
 * colons through Key, which each member method calls before its value, and both keys and string
 * values are quoted by AppendJsonString. Nothing is closed automatically: Close must come last,
 * and once, or the text is not valid JSON.
 */
#include "JsonText.h"

#include "Utf8Scan.h"

#include <cstdio>

namespace {

void AppendUnicodeEscape(unsigned value, std::string& out) {
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04x", value);
    out += text;
}

} // namespace

bool AppendJsonString(std::string_view text, std::string& out) {
    bool exact = true;
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++at;
        } else if (c == '\n') {
            out += "\\n";
            ++at;
        } else if (c == '\t') {
            out += "\\t";
            ++at;
        } else if (c == '\r') {
            out += "\\r";
            ++at;
        } else if (c < 0x20 || c == 0x7F) {
            AppendUnicodeEscape(c, out);
            ++at;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++at;
        } else {
            const std::size_t length = Utf8SequenceLength(text, at);
            // Only one byte is skipped, so the scan resumes at the very next byte and a valid
            // character right after a broken one survives.
            if (length == 0) {
                out += "\xEF\xBF\xBD"; // U+FFFD
                exact = false;
                ++at;
                continue;
            }
            const char32_t cp = Utf8CodePoint(text, at, length);
            if (cp <= 0x9F)
                AppendUnicodeEscape(static_cast<unsigned>(cp), out);
            else
                out.append(text.substr(at, length));
            at += length;
        }
    }
    out += '"';
    return exact;
}

CJsonObject::CJsonObject(std::string& out_) : out(out_) {
    out += '{';
}

void CJsonObject::Key(std::string_view key) {
    if (!first)
        out += ',';
    first = false;
    AppendJsonString(key, out);
    out += ':';
}

bool CJsonObject::String(std::string_view key, std::string_view value) {
    Key(key);
    return AppendJsonString(value, out);
}

void CJsonObject::Number(std::string_view key, std::uint64_t value) {
    Key(key);
    out += std::to_string(value);
}

void CJsonObject::Null(std::string_view key) {
    Key(key);
    out += "null";
}

// The text goes in unchecked, so it must be one complete JSON value.
void CJsonObject::Raw(std::string_view key, std::string_view json) {
    Key(key);
    out.append(json);
}

void CJsonObject::Close() {
    out += '}';
}
