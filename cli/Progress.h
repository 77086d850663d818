#pragma once

#include "engine/ContentProgress.h"
#include "report/ProgressText.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

/// One self-overwriting status line on a terminal, in the command line's English: while scanning,
/// the entries found so far with a growing row of dots; once results come, their count, and
/// while contents are compared, the bytes compared, the percentage, the rate, the time left and
/// the files compared of those to compare.
/// Redrawn at most ten times a second. Does nothing when disabled (stderr is no terminal).
class CProgress {
public:
    /// Draws on `out` (not owned) when `enabled`.
    CProgress(std::FILE* out, bool enabled);

    /// Shows the scanning text with `found` entries, when a tenth of a second has passed.
    void Scanning(std::size_t found);
    /// Shows the result count, when a tenth of a second has passed.
    void Results(std::size_t reported);
    /// Shows the result count and how far content comparison got, when a tenth of a second has
    /// passed.
    void Comparing(std::size_t reported, const ContentProgress& progress);
    /// Shows the stop text at once.
    void Stopping();
    /// Erases the line, so that other output may use the terminal.
    void Clear();
    /// Ends with the final result count on a line of its own.
    void Finish(std::size_t reported);
    /// Writes one line of its own under the count (after Finish), when enabled.
    void Note(const std::string& line);

    /// The scanning text for a count and a dot row of 0 to 9 dots.
    static std::string ScanningText(std::size_t found, int dots);
    /// The result count text.
    static std::string ResultsText(std::size_t reported);

private:
    bool Due();
    void Draw(const std::string& text);

    std::FILE* m_out;
    bool m_enabled;
    bool m_shown = false;
    int m_dots = 0;
    std::chrono::steady_clock::time_point m_last{};
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    CRateMeter m_rate;
};
