#include "CliOptions.h"

#include "panel/IgnoreDecoder.h"

#include <charconv>
#include <optional>

#ifndef PAIRVIEW_VERSION
#define PAIRVIEW_VERSION "unknown"
#endif

namespace {

/// Splits "--name=value" into name and value; a bare "--name" has no value.
struct OptionWord {
    std::string_view name;
    std::optional<std::string_view> value;
};

OptionWord SplitOption(std::string_view arg) {
    const std::size_t eq = arg.find('=');
    if (eq == std::string_view::npos)
        return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

/// Options without a value; returns false for a name that is not one of them.
bool ApplyFlag(std::string_view name, CliOptions& out) {
    if (name == "--match")
        out.matchMode = true;
    else if (name == "--differ")
        out.matchMode = false;
    else if (name == "--subfolders")
        out.withSubfolders = true;
    else if (name == "--no-subfolders")
        out.withSubfolders = false;
    else if (name == "--print0")
        out.print0 = true;
    else
        return false;
    return true;
}

bool TakesValue(std::string_view name) {
    return name == "--by" || name == "--mask" || name == "--ignore" || name == "--threads";
}

bool ApplyValue(std::string_view name, std::string_view value, CliOptions& out,
                std::string& error) {
    if (name == "--by")
        return ParseCriteria(value, out, error);
    if (name == "--mask") {
        out.mask = std::string(value);
        return true;
    }
    if (name == "--threads")
        return ParseThreads(value, out, error);
    return AddIgnoreValue(value, out, error);
}

CliParseResult Fail(std::string message) {
    return {CliAction::Error, std::move(message)};
}

/// Handles the option at argv[i]; advances i past a separate value.
CliParseResult ParseOption(int argc, const char* const* argv, int& i, CliOptions& out) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h")
        return {CliAction::Help, {}};
    if (arg == "--version")
        return {CliAction::Version, {}};
    const OptionWord word = SplitOption(arg);
    if (!TakesValue(word.name)) {
        if (!word.value && ApplyFlag(word.name, out))
            return {};
        return Fail("unknown option '" + std::string(arg) + "'");
    }
    std::string_view value;
    if (word.value) {
        value = *word.value;
    } else {
        if (i + 1 >= argc)
            return Fail("option '" + std::string(word.name) + "' needs a value");
        value = argv[++i];
    }
    std::string error;
    if (!ApplyValue(word.name, value, out, error))
        return Fail(error);
    return {};
}

} // namespace

bool ParseCriteria(std::string_view list, CliOptions& out, std::string& error) {
    out.byDate = out.bySize = out.byContent = false;
    if (list == "none")
        return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string_view word = list.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (word == "date")
            out.byDate = true;
        else if (word == "size")
            out.bySize = true;
        else if (word == "content")
            out.byContent = true;
        else {
            error = "--by: unknown criterion '" + std::string(word) +
                    "' (use date, size, content, or none)";
            return false;
        }
        if (comma == std::string_view::npos)
            return true;
        start = comma + 1;
    }
}

bool ParseThreads(std::string_view value, CliOptions& out, std::string& error) {
    unsigned count = 0;
    const char* end = value.data() + value.size();
    const auto [at, ec] = std::from_chars(value.data(), end, count);
    if (value.empty() || ec != std::errc() || at != end || count < 1 || count > kMaxCliThreads) {
        error = "--threads: '" + std::string(value) + "' is not a number from 1 to " +
                std::to_string(kMaxCliThreads);
        return false;
    }
    out.threads = count;
    return true;
}

bool AddIgnoreValue(std::string_view encoded, CliOptions& out, std::string& error) {
    std::string bytes;
    if (!DecodeIgnoreString(encoded, bytes)) {
        error = "--ignore: cannot decode '" + std::string(encoded) +
                "' ('%' must be followed by '%' or two hex digits)";
        return false;
    }
    if (bytes.empty()) {
        error = "--ignore: the sequence is empty";
        return false;
    }
    IgnoreSequence sequence;
    const int id = static_cast<int>(out.ignoreList.size()) + 1;
    if (!DecodeIgnoreSequence(encoded, id, sequence)) {
        error = "--ignore: the sequence has " + std::to_string(bytes.size()) +
                " bytes, more than " + std::to_string(kMaxIgnoreSequenceLength);
        return false;
    }
    out.ignoreList.push_back(sequence);
    return true;
}

CliParseResult ParseCliOptions(int argc, const char* const* argv, CliOptions& out) {
    std::vector<std::string> roots;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            roots.emplace_back(arg);
            continue;
        }
        CliParseResult result = ParseOption(argc, argv, i, out);
        if (result.action != CliAction::Run)
            return result;
    }
    if (roots.size() != 2)
        return Fail(roots.size() < 2 ? "two folders are needed: CHECK_FOLDER SEARCH_FOLDER"
                                     : "too many arguments: only two folders are compared");
    out.checkRoot = roots[0];
    out.searchRoot = roots[1];
    return {};
}

std::string CliVersionText() {
    return "pairview-cli " PAIRVIEW_VERSION "\n";
}

std::string CliHelpText() {
    return R"(Usage: pairview-cli [options] CHECK_FOLDER SEARCH_FOLDER

Compares two folder trees file by file. Files are paired by name alone: a file
of CHECK_FOLDER is compared with every file of the same name anywhere below
SEARCH_FOLDER, and conversely; each side gets its own verdict. Letter case of
A-Z does not matter in names.

Options:
  --match             report the files that match (default)
  --differ            report the files that differ (or have no counterpart)
  --by LIST           criteria, a comma list of date, size, content; the word
                      none compares by name alone (default date,size,content)
  --subfolders        scan subfolders of both folders (default)
  --no-subfolders     scan only the folders themselves
  --mask MASK         file-name mask: * any run of characters, ? one
                      character, letter case ignored (default *.*, which
                      matches every name)
  --ignore ENCODED    a byte sequence that content comparison may skip where
                      the files differ, percent-encoded as in the settings
                      file: %% is '%', %0D is the byte 0D, any other byte is
                      itself (abc, %0D%0A, 100%%); 1 to 256 bytes; repeatable,
                      tried longest first
  --threads N         read contents with N threads (default: one per core, at
                      most 16; one when a folder lies on a rotational disk)
  --print0            end each record with NUL instead of a line feed
  -h, --help          show this help and exit
  --version           show the version and exit
Options may also be written --by=LIST; "--" ends the options.

Output: one record per reported entry, in name order (for a name found on
both sides its entries of CHECK_FOLDER first): the letter L (CHECK_FOLDER) or
R (SEARCH_FOLDER), a tab, the full path (the folder as given with one
trailing '/', the subfolder, the name), then a line feed or NUL.

On a terminal, progress is shown on stderr. Ctrl+C stops the run; what was
reported before the stop is still printed.

Exit status:
  0    nothing was reported
  1    at least one entry was reported
  2    usage error, bad --ignore value, a folder that does not exist or is
       not a folder, an output write error, a file or folder that could not
       be read (each named on stderr), or a failed run
  130  stopped by Ctrl+C (SIGINT)
)";
}
