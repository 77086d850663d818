#pragma once

#include "engine/IgnoreSequence.h"
#include "report/ReportFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The most candidates --explain prints under one result when no number is given.
inline constexpr std::size_t kDefaultExplainLimit = 20;

/// Everything one pairview-cli run needs, as given on the command line.
struct CliOptions {
    bool matchMode = true;        ///< Report the files that match (--match); false: that differ.
    bool byDate = true;           ///< Compare by last-write time.
    bool bySize = true;           ///< Compare by size.
    bool byContent = true;        ///< Compare by content.
    bool withSubfolders = true;   ///< Scan subfolders of both roots.
    bool print0 = false;          ///< End each record with NUL instead of a line feed.
    bool ignoreHour = false;      ///< Dates an hour apart (give or take timeWindow) are equal.
    std::uint32_t timeWindow = 0; ///< Dates at most this many seconds apart are equal.
    ReportFormat format = ReportFormat::Plain; ///< How records are written.
    std::string mask = "*.*";            ///< File-name masks separated by ";"; empty means "*.*".
    std::vector<std::string> exclusions; ///< Normalized --exclude patterns, in order.
    bool findRenamed = false;            ///< Also look for renamed copies by content (--renamed).
    bool explain = false;                ///< Print each result's candidates under it.
    /// The most candidates --explain=N prints under one result; 0 prints them all.
    std::size_t explainLimit = kDefaultExplainLimit;
    bool reason = false;     ///< Print the reason of each result's verdict (--reason).
    bool moved = false;      ///< Print only the moved matches, each with its counterpart.
    bool filesOnly = false;  ///< Leave folder entries out of the results (--files-only).
    bool foldersTop = false; ///< Only the topmost complete folders and the incomplete ones (--top).
    bool folders = false;    ///< Print the covered share of each folder after the results.
    bool foldersOnly = false;               ///< Print the folder lines instead of the results.
    std::string checkRoot;                  ///< Folder to check (left side), as typed.
    std::string searchRoot;                 ///< Folder to search in (right side), as typed.
    std::vector<IgnoreSequence> ignoreList; ///< Decoded --ignore values, in command-line order.
    unsigned threads = 0; ///< Reader threads (--threads); 0 leaves the choice to the engine.
};

/// What the command line asks for.
enum class CliAction {
    Run,     ///< Options are complete: run the comparison.
    Help,    ///< Print the help text and exit 0.
    Version, ///< Print the version and exit 0.
    Error,   ///< Usage error: print the message and exit 2.
};

/// Outcome of ParseCliOptions: the action and, for Error, a one-line message without newline.
struct CliParseResult {
    CliAction action = CliAction::Run; ///< What to do next.
    std::string error;                 ///< Message for CliAction::Error.
};

/// Parses argv[1..argc-1] into `out`. Options may come before, between or after the two
/// folders; "--" ends the options; "--opt=value" and "--opt value" are both accepted.
CliParseResult ParseCliOptions(int argc, const char* const* argv, CliOptions& out);

/// Sets the three criteria from a comma list of date, size and content, or the word none.
/// Returns false with a message for an unknown or empty word.
bool ParseCriteria(std::string_view list, CliOptions& out, std::string& error);

/// Decodes one --ignore value and appends it to out.ignoreList. Returns false with a message
/// when it cannot be decoded, decodes to no bytes, or to more than kMaxIgnoreSequenceLength.
bool AddIgnoreValue(std::string_view encoded, CliOptions& out, std::string& error);

/// Reads the --threads value: a whole number from 1 to kMaxCliThreads. False with a message
/// otherwise.
bool ParseThreads(std::string_view value, CliOptions& out, std::string& error);
/// The most reader threads --threads accepts.
inline constexpr unsigned kMaxCliThreads = 256;

/// The --help text, ending with a line feed.
std::string CliHelpText();

/// The --version text, ending with a line feed.
std::string CliVersionText();
