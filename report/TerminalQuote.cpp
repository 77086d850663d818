/*
 * Quotes text for a terminal in shell syntax. Classify cuts the text into pieces, a whole UTF-8
 * sequence or a single byte, and names the kind of each. NeedsTerminalQuoting stops at the first
 * piece that is not plain; AppendTerminalQuoted joins neighbours of one kind into one quoted run.
 * Both advance by the length Classify sets, which is at least 1, so their loops end.
 */
#include "TerminalQuote.h"

#include "Utf8Scan.h"

namespace {

enum class Piece { Plain, Quote, Special };

// What the bytes at `at` are, and how many of them belong together.
Piece Classify(std::string_view text, std::size_t at, std::size_t& length) noexcept {
    const auto c = static_cast<unsigned char>(text[at]);
    length = 1;
    if (c < 0x20 || c == 0x7F)
        return Piece::Special;
    if (c == '\'')
        return Piece::Quote;
    if (c < 0x80)
        return Piece::Plain;
    length = Utf8SequenceLength(text, at);
    // An undecodable byte is taken alone, so that decoding resumes at the very next byte.
    if (length == 0) {
        length = 1;
        return Piece::Special;
    }
    const char32_t cp = Utf8CodePoint(text, at, length);
    // C1 controls take two bytes in UTF-8: U+0085 is C2 85 and is escaped as \302\205.
    return cp >= 0x80 && cp <= 0x9F ? Piece::Special : Piece::Plain;
}

void AppendEscaped(unsigned char c, std::string& out) {
    switch (c) {
    case '\a':
        out += "\\a";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\v':
        out += "\\v";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        break;
    }
    // Three octal digits, leading zeros included, so that a digit after the escape is not read as
    // part of it: ESC (0x1B) gives \033.
    out += '\\';
    out += static_cast<char>('0' + ((c >> 6) & 7));
    out += static_cast<char>('0' + ((c >> 3) & 7));
    out += static_cast<char>('0' + (c & 7));
}

} // namespace

bool NeedsTerminalQuoting(std::string_view path) noexcept {
    for (std::size_t at = 0, length = 0; at < path.size(); at += length) {
        if (Classify(path, at, length) != Piece::Plain)
            return true;
    }
    return false;
}

void AppendTerminalQuoted(std::string_view path, std::string& out) {
    if (!NeedsTerminalQuoting(path)) {
        out.append(path);
        return;
    }
    std::size_t at = 0;
    while (at < path.size()) {
        std::size_t length = 0;
        const Piece piece = Classify(path, at, length);
        // A single quote cannot stand inside '...', so it goes between the runs: it's becomes
        // 'it'\''s'.
        if (piece == Piece::Quote) {
            out += "\\'";
            at += length;
            continue;
        }
        // A run of pieces of the same kind, in one pair of quotes.
        out += piece == Piece::Special ? "$'" : "'";
        while (at < path.size() && Classify(path, at, length) == piece) {
            if (piece == Piece::Special) {
                for (std::size_t i = 0; i < length; ++i)
                    AppendEscaped(static_cast<unsigned char>(path[at + i]), out);
            } else {
                out.append(path.substr(at, length));
            }
            at += length;
        }
        out += '\'';
    }
}

std::string QuotedValue(std::string_view text) {
    std::string out;
    // The quotes are added here because AppendTerminalQuoted would leave such text bare; empty
    // text gives ''.
    if (!NeedsTerminalQuoting(text)) {
        out.reserve(text.size() + 2);
        out.append(1, '\'').append(text).append(1, '\'');
        return out;
    }
    AppendTerminalQuoted(text, out);
    return out;
}
