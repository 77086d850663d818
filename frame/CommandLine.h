#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A command line as the settings file keeps it (the external comparison program), split and
// completed without ever going through a shell. Plain C++; paths and words are bytes.

/// Splits `text` into words as a POSIX shell splits a simple command, with no expansion of any
/// kind: blanks (space, tab, line break) separate words; outside quotes a backslash keeps the
/// next character as it is; single quotes keep everything up to the next single quote; double
/// quotes keep everything up to the next unescaped double quote, where a backslash escapes only
/// $, `, ", \ and a line break. Quoted and unquoted parts next to each other form one word, and
/// "" or '' is an empty word. Nothing for an unclosed quote or a backslash at the very end.
std::optional<std::vector<std::string>> SplitCommandLine(std::string_view text);

/// The executable a command's first word names, as an absolute path: a word with a '/' is a
/// path (relative ones are taken from `currentFolder`); a bare name is looked up in the folders
/// of `searchPath` (a PATH value, ':'-separated; an empty entry is the current folder) in order.
/// Only an existing regular file that may be executed counts; empty when none does. An empty
/// `currentFolder` (not known) finds nothing relative to it.
std::string FindProgram(const std::string& word, std::string_view searchPath,
                        const std::string& currentFolder);

/// The arguments that hand `left` and `right` to a program: `words` with each "%1" replaced by
/// `left`, each "%2" by `right` and each "%%" by a single '%'; when no word holds "%1" or "%2",
/// `left` and `right` are appended after them. A substituted path stays one argument whatever
/// it holds.
std::vector<std::string> ExpandFileArguments(const std::vector<std::string>& words,
                                             const std::string& left, const std::string& right);
