/*
 * Keeps a settings file as its original lines, grouped by section, with hash indexes on top for
 * lookups. Parse splits the bytes into text and line end and AddLine files each line; Find and Set
 * then go through the indexes, and Serialize joins the lines again. The indexes hold positions,
 * not pointers, so a change must not move a section or an indexed key line.
 */
#include "settings/ProfileDocument.h"

#include "settings/TextJoin.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

/// The section name when `text` is a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view text) {
    const std::string_view t = TrimProfileBlanks(text);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    // Text after the first ']' is ignored, so "[a] x" opens section a; without a ']' the line is
    // neither a section nor a key.
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return TrimProfileBlanks(t.substr(1, close - 1));
}

/// The key name when `text` is a "key=value" line (comments and section lines are not).
std::optional<std::string_view> KeyName(std::string_view text) {
    const std::string_view t = TrimProfileBlanks(text);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return std::nullopt;
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return TrimProfileBlanks(text.substr(0, eq));
}

} // namespace

// Both indexes are keyed by this form, so each insertion and lookup must fold its name first.
// Bytes outside A to Z, such as those of UTF-8 letters, stay as they are.
std::string ProfileDocument::Fold(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

ProfileDocument ProfileDocument::Parse(std::string_view bytes) {
    ProfileDocument doc;
    if (bytes.substr(0, kBom.size()) == kBom) {
        doc.m_bom = true;
        bytes.remove_prefix(kBom.size());
    }
    bool newLineKnown = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t nl = bytes.find('\n', start);
        const std::size_t stop = nl == std::string_view::npos ? bytes.size() : nl;
        std::size_t textEnd = stop;
        // Moves the CRs before the line end out of the text: "a=1\r\r\n" is kept as text "a=1" and
        // ending "\r\r\n".
        while (textEnd > start && bytes[textEnd - 1] == '\r')
            --textEnd;
        Line line{std::string(bytes.substr(start, textEnd - start)),
                  std::string(bytes.substr(textEnd, stop - textEnd))};
        if (nl != std::string_view::npos) {
            line.ending += '\n';
            // The first line ended by LF decides the line end for added lines; a file without any
            // LF keeps the system's default.
            if (!newLineKnown) {
                doc.m_newLine = textEnd < stop ? "\r\n" : "\n";
                newLineKnown = true;
            }
        }
        start = nl == std::string_view::npos ? bytes.size() : nl + 1;
        doc.AddLine(std::move(line));
    }
    return doc;
}

void ProfileDocument::AddLine(Line line) {
    if (const auto name = SectionName(line.text)) {
        // emplace leaves an existing entry alone, which makes the first of duplicate sections win.
        // The later one still gets its own Section, so its lines are written back though lookups
        // don't reach them.
        m_sectionIndex.emplace(Fold(*name), m_sections.size());
        m_sections.push_back(Section{std::move(line), {}, {}});
        return;
    }
    if (m_sections.empty()) {
        m_preamble.push_back(std::move(line));
        return;
    }
    Section& section = m_sections.back();
    if (const auto key = KeyName(line.text))
        section.keys.emplace(Fold(*key), section.lines.size());
    section.lines.push_back(std::move(line));
}

std::optional<std::string_view> ProfileDocument::Find(std::string_view section,
                                                      std::string_view key) const {
    const auto s = m_sectionIndex.find(Fold(section));
    if (s == m_sectionIndex.end())
        return std::nullopt;
    const Section& found = m_sections[s->second];
    const auto k = found.keys.find(Fold(key));
    if (k == found.keys.end())
        return std::nullopt;
    // The result is a view into the stored line, so it must not be used after a Set that changes
    // the document. The '=' is certain to be there, as only lines that have one are indexed.
    const std::string_view text = found.lines[k->second].text;
    return TrimProfileBlanks(text.substr(text.find('=') + 1));
}

// Makes it possible to add a line after the last one in the file: an ending "\r" becomes "\r\n",
// an empty one becomes m_newLine. With no lines at all there is nothing to end.
void ProfileDocument::EndLastLine() {
    Line* last = nullptr;
    if (!m_sections.empty())
        last = m_sections.back().lines.empty() ? &m_sections.back().header
                                               : &m_sections.back().lines.back();
    else if (!m_preamble.empty())
        last = &m_preamble.back();
    // Only a line that gets a successor needs an end; a CR already there stays with it.
    if (last != nullptr && last->ending.find('\n') == std::string::npos)
        last->ending += last->ending.empty() ? m_newLine : std::string("\n");
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string entry = JoinText({key, "=", value});
    const auto s = m_sectionIndex.find(Fold(section));
    if (s == m_sectionIndex.end()) {
        // Has to come before the new section is pushed, since it looks for the last line through
        // m_sections.back().
        EndLastLine();
        m_sectionIndex.emplace(Fold(section), m_sections.size());
        Section added{Line{JoinText({"[", section, "]"}), m_newLine}, {}, {}};
        added.keys.emplace(Fold(key), 0);
        added.lines.push_back(Line{entry, m_newLine});
        m_sections.push_back(std::move(added));
        return true;
    }
    Section& found = m_sections[s->second];
    const auto k = found.keys.find(Fold(key));
    if (k != found.keys.end()) {
        std::string& text = found.lines[k->second].text;
        std::size_t valueStart = text.find('=') + 1;
        // The blanks after '=' are kept, so setting "Key = old" to "new" gives "Key = new"; blanks
        // after the old value go with it.
        while (valueStart < text.size() && IsProfileBlank(text[valueStart]))
            ++valueStart;
        // An equal value leaves the line untouched, trailing blanks included, and the false result
        // tells the caller that nothing changed.
        if (TrimProfileBlanks(std::string_view(text).substr(valueStart)) == value)
            return false;
        text.replace(valueStart, std::string::npos, value);
        return true;
    }
    // New keys go after the section's last non-blank line, before any blank separator, so no
    // key line moves and the index stays valid.
    std::size_t insertAt = found.lines.size();
    while (insertAt > 0 && TrimProfileBlanks(found.lines[insertAt - 1].text).empty())
        --insertAt;
    // Only a line added at the very end of the file can follow one without a line end; elsewhere
    // the line before it already had a successor and so ends in LF.
    if (insertAt == found.lines.size() && s->second + 1 == m_sections.size())
        EndLastLine();
    found.lines.insert(found.lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                       Line{entry, m_newLine});
    // With lines "a=1" and "" the new key goes to position 1 and the blank line moves to 2; blank
    // lines are not indexed, so no entry goes stale.
    found.keys.emplace(Fold(key), insertAt);
    return true;
}

std::string ProfileDocument::Serialize() const {
    // The first pass adds up the exact size so that the second can append without reallocating;
    // both must cover the same parts.
    std::size_t size = m_bom ? kBom.size() : 0;
    auto measure = [&size](const Line& line) { size += line.text.size() + line.ending.size(); };
    for (const Line& line : m_preamble)
        measure(line);
    for (const Section& section : m_sections) {
        measure(section.header);
        for (const Line& line : section.lines)
            measure(line);
    }
    std::string bytes;
    bytes.reserve(size);
    if (m_bom)
        bytes += kBom;
    auto append = [&bytes](const Line& line) {
        bytes += line.text;
        bytes += line.ending;
    };
    for (const Line& line : m_preamble)
        append(line);
    for (const Section& section : m_sections) {
        append(section.header);
        for (const Line& line : section.lines)
            append(line);
    }
    return bytes;
}
