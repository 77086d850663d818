#pragma once

#include "engine/insight/CandidateLookup.h"
#include "engine/insight/CandidateVerdict.h"

#include <string>

// The candidate panel's words for a candidate's verdict and outcomes, from the string table.

/// The verdict column: "совпадает, решает", "не совпадает: папка и файл", ...
std::wstring VerdictText(CandidateVerdict verdict);
/// "совпадает", "новее", "старше", or the dash when the run did not compare dates.
std::wstring DateOutcomeText(DateOutcome outcome);
/// "совпадает", "больше", "меньше", or the dash.
std::wstring SizeOutcomeText(SizeOutcome outcome);
/// "совпадает", "различается", "не прочитано: WHY", "не сравнивалось", or the dash.
std::wstring ContentOutcomeText(const Candidate& candidate);
/// Why an entry could not be read (UnreadEntry::error): the system's own text for its error
/// codes, the words of lists/UnreadReasonText for the program's own cases (not a regular file,
/// a dangling link).
std::wstring UnreadReasonWords(int error);
