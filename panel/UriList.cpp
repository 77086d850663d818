/*
 * Splits the list into lines and takes each candidate through three steps: scheme and host are
 * checked, the rest must be an absolute path without query or fragment, and only then are its
 * escapes decoded. An entry that fails a step comes back as nullopt and is skipped, so one bad
 * line does not cost the others. The result keeps the order of the list, repeats included.
 */
#include "UriList.h"

#include "settings/IgnoreDecoder.h"

#include <optional>

namespace {

std::optional<std::string> DecodeEscapes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // Both digits must lie inside the text: for "%4" at the end the test fails and high is -1,
        // which also keeps low from being read.
        const int high = i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0))
            return std::nullopt;
        // "%2F" gives 2 * 16 + 15 = 47, a '/'; the loop's own ++i then steps past the last digit.
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return bytes;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The path part of one "file:" URI: "file:///p", "file://localhost/p" or "file:/p".
std::optional<std::string> LocalPathOf(std::string_view uri) {
    if (!StartsWithNoCase(uri, "file:"))
        return std::nullopt;
    uri.remove_prefix(5);
    if (uri.substr(0, 2) == "//") {
        uri.remove_prefix(2);
        const std::size_t slash = uri.find('/');
        if (slash == std::string_view::npos)
            return std::nullopt;
        const std::string_view host = uri.substr(0, slash);
        // The length test turns the prefix match into equality, so "localhost2" is refused. The
        // prefix must be lower case, because only the host's letters are folded.
        if (!host.empty() && !(host.size() == 9 && StartsWithNoCase(host, "localhost")))
            return std::nullopt;
        uri.remove_prefix(slash);
    }
    if (uri.empty() || uri.front() != '/')
        return std::nullopt;
    // A query or fragment has no place in a local file's URI.
    if (uri.find_first_of("?#") != std::string_view::npos)
        return std::nullopt;
    return DecodeEscapes(uri);
}

} // namespace

std::vector<std::string> LocalPathsFromUriList(std::string_view data) {
    std::vector<std::string> paths;
    while (!data.empty()) {
        const std::size_t end = data.find('\n');
        std::string_view line = data.substr(0, end);
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (auto path = LocalPathOf(line))
            paths.push_back(std::move(*path));
    }
    return paths;
}
