/*
 * Keeps one status line up to date by erasing and redrawing it. Scanning(), Results() and
 * Comparing() pass through Due(), which limits how often they draw, while Stopping() and Finish()
 * draw at once. m_shown records whether a line is standing that Clear() has to erase.
 */
#include "Progress.h"

#include "CliTexts.h"

namespace {
constexpr std::chrono::milliseconds kPeriod{100};
// Carriage return, then erase to the end of the line.
constexpr const char* kEraseLine = "\r\033[K";
} // namespace

CProgress::CProgress(std::FILE* out, bool enabled) : m_out(out), m_enabled(enabled) {}

std::string CProgress::ScanningText(std::size_t found, int dots) {
    return std::string(CliText::Scanning) + " " + std::to_string(found) + " " +
           std::string(static_cast<std::size_t>(dots), '.');
}

std::string CProgress::ResultsText(std::size_t reported) {
    return std::string(CliText::Reported) + std::to_string(reported);
}

// Answering true also starts the next period, so a caller that gets true should draw. With a draw
// at 0 ms, a call at 60 ms is dropped and one at 100 ms goes through.
bool CProgress::Due() {
    if (!m_enabled)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_last < kPeriod)
        return false;
    m_last = now;
    return true;
}

void CProgress::Draw(const std::string& text) {
    std::fputs(kEraseLine, m_out);
    std::fputs(text.c_str(), m_out);
    std::fflush(m_out);
    m_shown = true;
}

void CProgress::Scanning(std::size_t found) {
    if (!Due())
        return;
    // Runs 1, 2, ... 9, 0 and round again, moving only when a line is drawn.
    m_dots = (m_dots + 1) % 10;
    Draw(ScanningText(found, m_dots));
}

void CProgress::Results(std::size_t reported) {
    if (Due())
        Draw(ResultsText(reported));
}

void CProgress::Comparing(std::size_t reported, const ContentProgress& progress) {
    if (!Due())
        return;
    // Due() has just set m_last to the current time, so this is the time since construction.
    const std::chrono::duration<double> since = m_last - m_start;
    m_rate.Add(since.count(), progress.bytesDone);
    Draw(ResultsText(reported) + TerminalProgressText(progress, m_rate.PerSecond(),
                                                      CliText::ComparedFiles, CliText::ComparedOf));
}

void CProgress::Stopping() {
    if (m_enabled)
        Draw(CliText::Stopping);
}

void CProgress::Clear() {
    if (!m_shown)
        return;
    std::fputs(kEraseLine, m_out);
    std::fflush(m_out);
    m_shown = false;
}

void CProgress::Finish(std::size_t reported) {
    if (!m_enabled)
        return;
    Draw(ResultsText(reported));
    std::fputc('\n', m_out);
    std::fflush(m_out);
    // The newline has made the count permanent, so a later Clear() must not erase anything.
    m_shown = false;
}

void CProgress::Note(const std::string& line) {
    if (!m_enabled)
        return;
    std::fputs(line.c_str(), m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}
