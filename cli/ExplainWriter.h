#pragma once

#include "engine/insight/CandidateLookup.h"

#include <string>
#include <string_view>

/// Appends `path` as the plain lines that end with `terminator` print it: raw with NUL
/// (--print0), else quoted when it holds anything that must not reach a terminal raw.
void AppendPath(std::string_view path, char terminator, std::string& out);

/// The lines that --explain prints under one result: one per candidate, each starting with a
/// tab and ending with `terminator`:
///   TAB verdict TAB side TAB path TAB date=... TAB size=... TAB content=...
/// verdict is "decides" (the first candidate that passes, which made the entry match),
/// "passes" or "fails"; side is L or R; a folder's path ends with '/'; an outcome not asked
/// for is "-"; a content not read says which path and why: "content=not read (PATH: WHY)".
/// Paths are quoted as the result lines are (AppendTerminalQuoted), raw with --print0 (a NUL
/// `terminator`).
/// A result without any candidate gets the line TAB none TAB (a sentence), and one whose
/// candidates were cut by the limit the line TAB more TAB (how many were left out).
std::string ExplainLines(const Inspection& inspection, const RunSnapshot& snapshot,
                         char terminator);

/// The candidates of one result as a JSON array, for the "candidates" member of the result's
/// object in the json format: one object per candidate with the record members of the json
/// format (side, kind, path, size, modified), then "verdict" (decides, passes, fails),
/// "date", "size_outcome" and "content" (the outcomes above; null where the criterion is not
/// used), "not_read" {"path", "reason"} when content could not be read, and "renamed": true
/// for a renamed copy. The candidates left out by the limit are not in it (the caller writes
/// their number as "candidates_more").
std::string ExplainJson(const Inspection& inspection, const RunSnapshot& snapshot);
