/*
 * Turns the command line into a filled CliOptions, or into a request for help, the version or an
 * error message. ParseCliOptions walks the words, keeps the folders aside and hands each option to
 * ParseOption, which sends it on to ApplyFlag or, with its value, to ApplyValue. The helpers that
 * can fail return false and leave a message in error, which Fail wraps into the result that ends
 * parsing. Rules about combinations of options are checked only after the last word, so the order
 * in which options are given does not affect them. The caller passes in a CliOptions holding the
 * defaults, since only what the command line mentions is changed.
 */
#include "CliOptions.h"

#include "engine/ExcludeRules.h"
#include "report/TerminalQuote.h"
#include "settings/IgnoreDecoder.h"

#include <charconv>
#include <optional>

#ifndef PAIRVIEW_VERSION
// Has to be a string literal, here and when the build defines it, because CliVersionText joins it
// to its neighbours by literal concatenation.
#define PAIRVIEW_VERSION "unknown"
#endif

namespace {

/// Splits "--name=value" into name and value; a bare "--name" has no value.
struct OptionWord {
    // Both views point into the argument that was split, so they are valid only as long as that
    // text is.
    std::string_view name;
    // An absent value and an empty one are different: "--mask" gives nullopt, "--mask=" gives an
    // empty view.
    std::optional<std::string_view> value;
};

OptionWord SplitOption(std::string_view arg) {
    // Only the first '=' separates, so a value may hold more of them: "--mask=a=b" becomes the
    // name --mask and the value "a=b".
    const std::size_t eq = arg.find('=');
    if (eq == std::string_view::npos)
        return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

/// Options without a value; returns false for a name that is not one of them.
bool ApplyFlag(std::string_view name, CliOptions& out) {
    // Flags are applied in the order given, so of --match and --differ the last one wins. Nothing
    // is changed in out when the name is unknown.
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
    else if (name == "--ignore-hour")
        out.ignoreHour = true;
    else if (name == "--explain")
        out.explain = true;
    else if (name == "--renamed")
        out.findRenamed = true;
    else if (name == "--folders")
        out.folders = true;
    else if (name == "--folders-only")
        out.foldersOnly = true;
    else if (name == "--reason")
        out.reason = true;
    else if (name == "--moved")
        out.moved = true;
    else if (name == "--files-only")
        out.filesOnly = true;
    else if (name == "--top")
        out.foldersTop = true;
    else
        return false;
    return true;
}

// Decides whether ParseOption may consume the next word. A name added here also needs its own
// branch in ApplyValue, which takes whatever is left over for --ignore. --explain is not listed
// because its number is optional and ParseOption handles it first.
bool TakesValue(std::string_view name) {
    return name == "--by" || name == "--mask" || name == "--ignore" || name == "--exclude" ||
           name == "--time-window" || name == "--format" || name == "--threads";
}

// A whole number of seconds, 0 to 2^31 - 1, in plain decimal digits.
bool ParseSeconds(std::string_view text, std::uint32_t& seconds, std::string& error) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, code] = std::from_chars(text.data(), end, value);
    // The empty text is tested first because front() needs a character. stop != end rejects
    // trailing text such as "5s", and a minus sign fails since the type is unsigned. 2147483648
    // still fits the 32 bits of value, so the upper limit needs its own test; 4294967296 does not
    // fit and is reported through code.
    if (text.empty() || text.front() == '+' || code != std::errc() || stop != end ||
        value > 0x7FFFFFFFu) {
        error =
            "--time-window: " + QuotedValue(text) + " is not a number of seconds (0 to 2147483647)";
        return false;
    }
    seconds = value;
    return true;
}

// Applies one option that takes a value. Returns false with the message in error, ready to be
// shown as it is; --mask is the one branch here that accepts whatever text it gets.
bool ApplyValue(std::string_view name, std::string_view value, CliOptions& out,
                std::string& error) {
    if (name == "--by")
        return ParseCriteria(value, out, error);
    if (name == "--mask") {
        out.mask = std::string(value);
        return true;
    }
    if (name == "--exclude") {
        std::string pattern;
        // Whatever the helper leaves in error is replaced by a message that names the option and
        // the value as typed. The normalized pattern, not the typed one, is what gets stored.
        if (!NormalizeExcludePattern(value, pattern, error)) {
            error = "--exclude: " + QuotedValue(value) + " names no folder or file";
            return false;
        }
        // Appended rather than assigned, which is what makes --exclude repeatable.
        out.exclusions.push_back(std::move(pattern));
        return true;
    }
    if (name == "--time-window")
        return ParseSeconds(value, out.timeWindow, error);
    if (name == "--format") {
        if (ParseReportFormat(value, out.format))
            return true;
        error = "--format: unknown format '" + std::string(value) +
                "' (use plain, tsv, csv, json or jsonl)";
        return false;
    }
    if (name == "--threads")
        return ParseThreads(value, out, error);
    // Reached only for --ignore, as the other names accepted by TakesValue have returned above.
    return AddIgnoreValue(value, out, error);
}

CliParseResult Fail(std::string message) {
    return {CliAction::Error, std::move(message)};
}

// --explain=N: a whole number of candidates, 0 for all of them.
bool ParseExplainLimit(std::string_view text, CliOptions& out, std::string& error) {
    std::size_t limit = 0;
    const char* end = text.data() + text.size();
    const auto [stop, code] = std::from_chars(text.data(), end, limit);
    // An empty text, as from "--explain=", is refused here, while 0 is a valid number and means no
    // limit. A number too large for size_t is refused through code.
    if (text.empty() || code != std::errc() || stop != end) {
        error = "--explain: '" + std::string(text) +
                "' is not a number of candidates (0 prints them all)";
        return false;
    }
    // Set together and only once the number has proved valid. Giving a limit therefore also
    // switches the candidates on, with no need for a bare --explain besides.
    out.explain = true;
    out.explainLimit = limit;
    return true;
}

/// Handles the option at argv[i]; advances i past a separate value.
CliParseResult ParseOption(int argc, const char* const* argv, int& i, CliOptions& out) {
    // An empty result, {}, means that the option was applied and parsing goes on; other outcomes
    // carry the action that stops it. Help and version are compared as whole words, so "--help=x"
    // does not match and ends up as an unknown option.
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h")
        return {CliAction::Help, {}};
    if (arg == "--version")
        return {CliAction::Version, {}};
    const OptionWord word = SplitOption(arg);
    // Its number is optional, so it is given only after '=': a separate word is a folder.
    if (word.name == "--explain" && word.value) {
        std::string error;
        if (!ParseExplainLimit(*word.value, out, error))
            return Fail(error);
        return {};
    }
    // A flag written with a value, such as "--match=1", is refused too, and the message quotes the
    // whole word. A bare --explain passes through here and keeps the limit already in out.
    if (!TakesValue(word.name)) {
        if (!word.value && ApplyFlag(word.name, out))
            return {};
        return Fail("unknown option " + QuotedValue(arg));
    }
    std::string_view value;
    if (word.value) {
        value = *word.value;
    } else {
        if (i + 1 >= argc)
            return Fail("option " + QuotedValue(word.name) + " needs a value");
        // The next word is taken whatever it looks like, so a mask or pattern may begin with '-':
        // "--exclude -old" excludes "-old". Since i is a reference, the caller's loop does not see
        // that word again.
        value = argv[++i];
    }
    std::string error;
    if (!ApplyValue(word.name, value, out, error))
        return Fail(error);
    return {};
}

} // namespace

// The list replaces the criteria instead of adding to them, so all three are cleared first and a
// second --by overrides the first. "none" counts only when it is the entire list; in "none,date"
// it is an unknown word. After a failure the criteria named before the bad word stay set, so out
// is not to be used then.
bool ParseCriteria(std::string_view list, CliOptions& out, std::string& error) {
    out.byDate = out.bySize = out.byContent = false;
    if (list == "none")
        return true;
    std::size_t start = 0;
    while (true) {
        // For "date,size" the first comma is at 4: the word is "date" and start becomes 5; the
        // next search finds no comma, the word is "size" and the loop ends. With "date," the
        // second word is empty, which substr allows at the very end of the text, and it is refused
        // as unknown.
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
            error = "--by: unknown criterion " + QuotedValue(word) +
                    " (use date, size, content, or none)";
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
    // The whole text has to be digits: "4x" stops before the end, and "-1" is not accepted for an
    // unsigned type. 0 is parsed but refused by the range, so it cannot be used to ask for the
    // default.
    if (value.empty() || ec != std::errc() || at != end || count < 1 || count > kMaxCliThreads) {
        error = "--threads: " + QuotedValue(value) + " is not a number from 1 to " +
                std::to_string(kMaxCliThreads);
        return false;
    }
    out.threads = count;
    return true;
}

// Decodes the value twice. The first pass gives the plain bytes, so that bad encoding, an empty
// sequence and one that is too long each get their own message; the second builds the
// IgnoreSequence that is kept.
bool AddIgnoreValue(std::string_view encoded, CliOptions& out, std::string& error) {
    std::string bytes;
    if (!DecodeIgnoreString(encoded, bytes)) {
        error = "--ignore: cannot decode " + QuotedValue(encoded) +
                " ('%' must be followed by '%' or two hex digits)";
        return false;
    }
    if (bytes.empty()) {
        error = "--ignore: the sequence is empty";
        return false;
    }
    IgnoreSequence sequence;
    // Ids count from 1 in the order of the command line: with two sequences already stored, the
    // next gets 3.
    const int id = static_cast<int>(out.ignoreList.size()) + 1;
    // Encoding and emptiness have been dealt with above, so a failure here is reported as too
    // great a length. The count is of decoded bytes: "%0D%0A" is 2, not 6.
    if (!DecodeIgnoreSequence(encoded, id, sequence)) {
        error = "--ignore: the sequence has " + std::to_string(bytes.size()) +
                " bytes, more than " + std::to_string(kMaxIgnoreSequenceLength);
        return false;
    }
    out.ignoreList.push_back(sequence);
    return true;
}

// Returns at the first option that fails or asks for help or the version, so words after it are
// not looked at: a bad option before --help still gives the error. The roots are stored last,
// which means that checkRoot and searchRoot are filled only when the result is CliAction::Run.
CliParseResult ParseCliOptions(int argc, const char* const* argv, CliOptions& out) {
    std::vector<std::string> roots;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            // Only the first "--" is dropped; a second one is taken as a folder name, as is
            // anything else after it that starts with '-'.
            optionsEnded = true;
            continue;
        }
        // The size test comes before arg[0], which an empty argument does not have. A lone "-" and
        // an empty word therefore count as folders.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            roots.emplace_back(arg);
            continue;
        }
        CliParseResult result = ParseOption(argc, argv, i, out);
        if (result.action != CliAction::Run)
            return result;
    }
    // Tested before the combinations, so a wrong number of folders is the message shown when both
    // are wrong.
    if (roots.size() != 2)
        return Fail(roots.size() < 2 ? "two folders are needed: CHECK_FOLDER SEARCH_FOLDER"
                                     : "too many arguments: only two folders are compared");
    // The table and json formats write their own line ends, so a NUL terminator has a meaning only
    // for plain records.
    if (out.print0 && out.format != ReportFormat::Plain)
        return Fail("--print0 goes with the plain format only");
    // Lines of candidates or folders would break the rows of a table format.
    const bool table = out.format == ReportFormat::Csv || out.format == ReportFormat::Tsv;
    // Json is left out of the test because it can carry candidates as a member and folders as
    // objects of their own.
    if (table && (out.explain || out.folders || out.foldersOnly))
        return Fail("--explain, --folders and --folders-only go with the plain or json format");
    // Moves are matches: the other mode never reports one.
    if (out.moved && !out.matchMode)
        return Fail("--moved lists matching files: it does not go with --differ");
    if (out.moved && out.foldersOnly)
        return Fail("--moved lists files: it does not go with --folders-only");
    // --top only narrows the folder lines, so without either option that prints them it would have
    // no effect.
    if (out.foldersTop && !out.folders && !out.foldersOnly)
        return Fail("--top goes with --folders or --folders-only");
    // Renamed copies are found by digests of whole files: they need the content criterion, and
    // an ignored sequence would make equal content something a digest cannot see.
    if (out.findRenamed && !out.byContent)
        return Fail("--renamed needs the content criterion (--by ...,content)");
    // The ignore list is filled during the loop, so by now this holds wherever --ignore stood on
    // the command line.
    if (out.findRenamed && !out.ignoreList.empty())
        return Fail("--renamed does not go with --ignore");
    out.checkRoot = roots[0];
    out.searchRoot = roots[1];
    return {};
}

std::string CliVersionText() {
    return "pairview-cli " PAIRVIEW_VERSION "\n";
}

// A raw string, printed exactly as laid out here: backslashes and percent signs need no escaping,
// and the text may not contain a closing parenthesis followed directly by a double quote, which
// would end it. Defaults and limits, such as the 256 bytes of --ignore, are typed by hand and do
// not follow the constants, so a change to an option or a limit has to be repeated here.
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
  --mask MASKS        file-name masks separated by ';' ("*.c;*.h"): * any
                      run of characters, ? one character, letter case
                      ignored (default *.*, which matches every name)
  --exclude PATTERN   leave out entries of both trees; a pattern without '/'
                      matches a file or folder name (node_modules, *.o), one
                      with '/' the path of a folder relative to its root
                      (build/out, */generated); an excluded folder is never
                      entered; repeatable
  --time-window SECS  dates at most SECS seconds apart count as equal (2 for
                      copies on FAT drives; default 0)
  --ignore-hour       dates one hour apart, give or take --time-window,
                      count as equal (daylight saving shifts on FAT, exFAT)
  --ignore ENCODED    a byte sequence that content comparison may skip where
                      the files differ, percent-encoded as in the settings
                      file: %% is '%', %0D is the byte 0D, any other byte is
                      itself (abc, %0D%0A, 100%%); 1 to 256 bytes; repeatable,
                      tried longest first
  --renamed           a file with no file of its name on the other side that
                      passes is also looked for among all files of the other
                      side of its size, by content; one found so (a renamed
                      copy) counts as matching, and --explain names it with
                      the word renamed; the other criteria still apply to it
                      (date, with --time-window and --ignore-hour); needs
                      content in --by and does not go with --ignore
  --threads N         scan and read contents with N threads, from memory and
                      disk alike (default: one per core, at most 16, for what
                      the page cache holds; as many of them on each disk as
                      the speed measured during the run shows to pay)
  --format FORMAT     plain (default), tsv, csv or json, also named jsonl (see
                      Output)
  --print0            plain records with the raw path, each ending with NUL
                      instead of a line feed
  --explain[=N]       under each result, one line per file of its name on the
                      other side, at most N (default 20, 0 for all): TAB,
                      decides|passes|fails, TAB, L or R, TAB, path, then TAB
                      date=equal|newer|older, TAB size=equal|larger|smaller,
                      TAB content=equal|different|not read (PATH: WHY)|not
                      compared, "-" where the criterion is not used;
                      "decides" marks the first that passes every criterion,
                      the one that made it match, and is always shown; then
                      TAB more TAB how many were left out, or, for a result
                      without any file of its name, TAB none TAB a sentence;
                      content is compared again now, for the files shown only
  --reason            give each result the reason of its verdict, after L or
                      R (a column "reason" in tsv and csv, a member in json):
                      missing (no file of its name on the other side), kind
                      (a file against a folder), size, date, content (the
                      furthest criterion a file of its name passed before it
                      failed), unread (one of them could not be read); equal
                      (a matching file at the same path), moved (matching
                      files, all of them in other folders), renamed (a
                      renamed copy, --renamed); worked out from the run
                      itself, nothing is read again
  --moved             only the matches whose matching files all lie at
                      another path (moved or renamed), each followed by TAB,
                      the other side's letter, TAB, the path of the file that
                      decided it (a column or member "counterpart" in tsv,
                      csv and json); does not go with --differ
  --files-only        folders are neither reported nor counted (the files in
                      them are compared as ever)
  --folders           after the results, one line per folder of CHECK_FOLDER
                      holding a file: COVERED/TOTAL, TAB, PERCENT, TAB, folder,
                      deepest last; a file is covered when a matching file is
                      anywhere in SEARCH_FOLDER, so a folder at 100 can be
                      deleted without losing a file (of those the mask selects);
                      a folder with something unread below is never at 100:
                      its PERCENT then reads like 99? (N unread)
  --top               with --folders or --folders-only, only the folders that
                      matter: the topmost folders at 100 (none of their
                      parents is) and the folders below 100 that hold an
                      uncovered or unread file themselves
  --folders-only      the folder lines instead of the results
                      (with --format json, --explain puts the candidates in a
                      "candidates" member of each result and the folders are
                      objects: folder, covered, total, percent, unread;
                      neither goes with tsv or csv)
  -h, --help          show this help and exit
  --version           show the version and exit
Options may also be written --by=LIST; "--" ends the options.

Output: one record per reported entry, in name order (for a name found on
both sides its entries of CHECK_FOLDER first). The plain format: the letter L
(CHECK_FOLDER) or R (SEARCH_FOLDER), a tab, the full path (the folder as given
with one trailing '/', the subfolder, the name), then a line feed or NUL. A
path holding control characters, bytes that are not UTF-8, or a single quote
is quoted as a shell reads it back ('a'$'\n''b'), so that each record stays one
line; with --print0 paths are written raw.
tsv and csv open with the header line side, kind, path, size, modified; side is
left or right, kind file or folder, size in bytes, modified ISO 8601 local
time with its UTC offset. tsv writes \, tab, LF and CR in a path as \\, \t,
\n, \r and other control bytes as \xHH; csv quotes as RFC 4180. json (also
named jsonl) writes one object per line with the same members; a path that is
not UTF-8 also gets path_hex, its bytes in hex.

With --explain, --folders or --moved the results are printed when the run has
ended. In --differ mode, a terminal shows under the count how many entries were
not listed only because a file at another path matched them.
On a terminal, progress is shown on stderr. Ctrl+C stops the run; what was
reported before the stop is still printed.

Exit status:
  0    nothing was reported
  1    at least one entry was reported (with --moved: at least one move)
  2    usage error, bad --ignore value, a folder that does not exist or is
       not a folder, an output write error, something that could not be read
       (named on stderr: "pairview-cli: cannot read PATH: reason"), or a run
       that failed (for example out of memory)
  130  stopped by Ctrl+C (SIGINT)
)";
}
