#pragma once

#include "engine/CandidateLookup.h"

#include <string>

/// The lines that --explain prints under one result: one per candidate, each starting with a
/// tab and ending with `terminator`:
///   TAB verdict TAB side TAB path TAB date=... TAB size=... TAB content=...
/// verdict is "decides" (the first candidate that passes, which made the entry match),
/// "passes" or "fails"; side is L or R; a folder's path ends with '/'; an outcome not asked
/// for is "-"; a content not read says which path and why: "content=not read (PATH: WHY)".
std::string ExplainLines(const Inspection& inspection, const RunSnapshot& snapshot,
                         char terminator);
