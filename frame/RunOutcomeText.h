#pragma once

#include "engine/RunOutcome.h"

#include <string>

/// Why an entry could not be read, in Russian, for the results log ("нет доступа", ...).
std::string UnreadReasonText(const UnreadEntry& entry);
/// The sentence the window shows for a failed run, e.g. "Сравнение прервано: недостаточно
/// памяти."; empty when the run did not fail.
std::string RunFailureText(const RunOutcome& outcome);
