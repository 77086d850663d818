#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// True for the blanks of the settings file's syntax: space and tab.
inline bool IsProfileBlank(char c) {
    return c == ' ' || c == '\t';
}

/// `s` without the blanks at its two ends.
inline std::string_view TrimProfileBlanks(std::string_view s) {
    while (!s.empty() && IsProfileBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsProfileBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

/// The line end of the lines a new file gets: the system's own (files keep the one they have).
#if defined(_WIN32)
inline constexpr std::string_view kProfileNewLine = "\r\n";
#else
inline constexpr std::string_view kProfileNewLine = "\n";
#endif

/// A parsed settings file, indexed by section and key, that writes back byte for byte what it
/// read except the lines a change touches.
///
/// Reading rules: lines end in LF (CR LF or LF, on every system); CRs right before a line's end
/// (before LF, before another such CR, or at the end of the file) belong to the line end, not to
/// the text; a UTF-8 byte-order mark at the start is kept but not read; "[name]" opens a section;
/// "key=value" holds a value, split at the first '='; blanks (space, tab) around names and around
/// the value are dropped; a line whose first non-blank character is ';' is a comment; lines before
/// the first section and lines of any other form are ignored and kept. Names are compared
/// without regard to ASCII case; the first of duplicate sections, and the first of duplicate
/// keys in a section, win. Lookups and changes cost the same whatever the file's size.
class ProfileDocument {
public:
    /// Parses the bytes of a settings file (any bytes are accepted).
    static ProfileDocument Parse(std::string_view bytes);

    /// The value of section/key with its surrounding blanks dropped, or nullopt when missing.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    /// Makes section/key hold `value` (names and value already trimmed, valid), adding the
    /// section and key as needed. False when it held that value already.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    /// The file's bytes.
    std::string Serialize() const;

private:
    struct Line {
        std::string text;   ///< the line without its end
        std::string ending; ///< the CRs and LF that end it; "" for a last line without any
    };
    struct Section {
        Line header;
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> keys; ///< folded key -> first line
    };

    static std::string Fold(std::string_view name);
    void AddLine(Line line);
    void EndLastLine();
    const std::string& NewLine() const { return m_newLine; }

    bool m_bom = false;           ///< the file began with a byte-order mark
    std::vector<Line> m_preamble; ///< lines before the first section
    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_sectionIndex; ///< folded name -> first
    std::string m_newLine{kProfileNewLine};                      ///< the line end new lines get
};
