#pragma once

#include <string>
#include <string_view>

/// True when `path` holds something that must not go to a terminal or a line-based reader as
/// it is: a control character (C0, DEL, or C1 encoded in UTF-8), a byte that is not part of
/// well-formed UTF-8, or a single quote (which would make quoted output ambiguous).
bool NeedsTerminalQuoting(std::string_view path) noexcept;

/// Appends `path` to `out`, quoted as a shell would read it back when NeedsTerminalQuoting says
/// so, and unchanged otherwise: ordinary runs in single quotes, a single quote as \', and runs of
/// control or undecodable bytes as $'...' with C escapes (\n, \t, \033, ...). "a\nb" becomes
/// 'a'$'\n''b', the way directory listings quote names on a terminal.
void AppendTerminalQuoted(std::string_view path, std::string& out);

/// `text` as a message names a value the user gave: in single quotes ('--bad'), or, when it
/// needs quoting (NeedsTerminalQuoting), quoted as AppendTerminalQuoted does, so that nothing
/// reaches the terminal raw.
std::string QuotedValue(std::string_view text);
