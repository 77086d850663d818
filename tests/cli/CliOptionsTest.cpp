// pairview-cli's option parsing, in-process: each command line against the options it gives or
// the one-line message it fails with. The limits come from the program's own constants.

#include "cli/CliOptions.h"

#include "engine/IgnoreSequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

/// Every field of the options in one line, so that a case shows what differs.
std::string Summary(const CliOptions& o) {
    // Flags add a word only when set, while values are printed even at their defaults. A field
    // added to the options must be added here too, or the comparison below will not notice it.
    std::string s = o.matchMode ? "match" : "differ";
    // The first piece is made a std::string because two C string pointers cannot be joined with +.
    s += std::string(" by=") + (o.byDate ? "d" : "") + (o.bySize ? "s" : "") +
         (o.byContent ? "c" : "");
    s += o.withSubfolders ? " subfolders" : " no-subfolders";
    s += o.print0 ? " print0" : "";
    s += o.ignoreHour ? " ignore-hour" : "";
    s += " window=" + std::to_string(o.timeWindow);
    s += " format=" + std::to_string(static_cast<int>(o.format));
    s += " mask=[" + o.mask + "]";
    // One bracket per entry, in list order, so a wrong order or a wrongly split entry changes the
    // text.
    for (const std::string& e : o.exclusions)
        s += " exclude=[" + e + "]";
    s += o.findRenamed ? " renamed" : "";
    s += o.explain ? " explain" : "";
    s += o.folders ? " folders" : "";
    s += o.foldersOnly ? " folders-only" : "";
    s += " roots=[" + o.checkRoot + "][" + o.searchRoot + "]";
    // The bytes are taken by their stored length, not up to a terminator, and the id is shown so
    // that the numbering is checked as well.
    for (const IgnoreSequence& q : o.ignoreList)
        s += " ignore#" + std::to_string(q.id) + "=[" +
             std::string(reinterpret_cast<const char*>(q.bytes), std::size_t(q.length)) + "]";
    s += " threads=" + std::to_string(o.threads);
    return s;
}

// Builds the argument array as main receives it: program name first, null pointer last and not
// counted. For {"L", "R"} the array has four entries and the count passed is 3. The pointers refer
// into args, which must outlive the call.
CliParseResult Parse(const std::vector<std::string>& args, CliOptions& out) {
    std::vector<const char*> argv = {"pairview-cli"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    return ParseCliOptions(static_cast<int>(argv.size()) - 1, argv.data(), out);
}

// These strings must stay above the two case tables: objects in one source file are initialised in
// order of definition, and the tables copy the values at start-up.
const std::string kMaxThreads = std::to_string(kMaxCliThreads);
const std::string kTooManyThreads = std::to_string(kMaxCliThreads + 1);
// Exactly the greatest length accepted: it passes as it is in the good cases and fails with one
// more byte in the bad ones.
const std::string kLongest(kMaxIgnoreSequenceLength, 'q');

// A case states only its departure from the defaults, so an empty function means that the command
// line must change nothing.
struct GoodCase {
    const char* what;
    std::vector<std::string> args;
    std::function<void(CliOptions&)> expect; // applied to the defaults with roots L and R
};

// For a repeated option with a single value the last one wins: --by=size replaces the earlier
// content,date, and --mask= clears the earlier mask. Exclusions and ignore sequences add up
// instead, in the order given.
const GoodCase kGoodCases[] = {
    {"defaults", {"L", "R"}, [](CliOptions&) {}},
    {"--differ", {"--differ", "L", "R"}, [](CliOptions& o) { o.matchMode = false; }},
    {"the last mode wins", {"--match", "--differ", "--match", "L", "R"}, [](CliOptions&) {}},
    {"options between and after the folders",
     {"L", "--differ", "R", "--no-subfolders"},
     [](CliOptions& o) {
         // Options are recognised before, between and after the folders, which keep their own
         // order.
         o.matchMode = false;
         o.withSubfolders = false;
     }},
    {"--by LIST and --by=LIST",
     {"--by", "content,date", "L", "R", "--by=size"},
     [](CliOptions& o) { o.byDate = o.byContent = false; }},
    {"--by none",
     {"--by=none", "L", "R"},
     [](CliOptions& o) { o.byDate = o.bySize = o.byContent = false; }},
    {"every flag",
     {"--print0", "--ignore-hour", "--explain", "--folders", "--folders-only", "--renamed",
      "--no-subfolders", "--subfolders", "L", "R"},
     [](CliOptions& o) {
         // The subfolder setting is absent here because --subfolders comes after --no-subfolders
         // and restores the default.
         o.print0 = o.ignoreHour = o.explain = o.folders = o.foldersOnly = o.findRenamed = true;
     }},
    {"mask, empty mask",
     {"--mask", "*.c;*.h", "L", "R", "--mask="},
     [](CliOptions& o) { o.mask = ""; }},
    {"exclusions normalised, in order",
     {"--exclude", "node_modules", "--exclude=/build/out/", "L", "R"},
     [](CliOptions& o) {
         // Slashes at either end are dropped and the inner one stays: "/build/out/" becomes
         // "build/out".
         o.exclusions = {"node_modules", "build/out"};
     }},
    {"time window, largest",
     {"--time-window", "2147483647", "L", "R"},
     [](CliOptions& o) { o.timeWindow = 2147483647u; }},
    {"time window zero", {"--time-window=0", "L", "R"}, [](CliOptions&) {}},
    {"formats",
     {"--format", "json", "L", "R"},
     [](CliOptions& o) { o.format = ReportFormat::Json; }},
    {"jsonl, another name of json",
     {"--format=jsonl", "L", "R"},
     [](CliOptions& o) { o.format = ReportFormat::Json; }},
    {"csv", {"--format=csv", "L", "R"}, [](CliOptions& o) { o.format = ReportFormat::Csv; }},
    {"tsv, then plain again", {"--format=tsv", "--format", "plain", "L", "R"}, [](CliOptions&) {}},
    {"one and the most threads",
     {"--threads", "1", "L", "R", "--threads=" + kMaxThreads},
     [](CliOptions& o) { o.threads = kMaxCliThreads; }},
    {"ignore sequences decoded and numbered in order",
     {"--ignore", "%0D%0A", "--ignore=100%%", "L", "R", "--ignore", kLongest},
     [](CliOptions& o) {
         // These are the decoded forms: "%0D%0A" becomes two bytes and "100%%" becomes the four
         // bytes "100%".
         for (const std::string& bytes : {std::string("\r\n"), std::string("100%"), kLongest}) {
             IgnoreSequence q{};
             q.length = static_cast<int>(bytes.size());
             bytes.copy(reinterpret_cast<char*>(q.bytes), bytes.size());
             // Ids start at 1. The size is read before the entry is added, so the three sequences
             // get 1, 2 and 3.
             q.id = static_cast<int>(o.ignoreList.size()) + 1;
             o.ignoreList.push_back(q);
         }
     }},
    {"roots after --, even ones that look like options",
     {"--differ", "--", "--help", "-x"},
     [](CliOptions& o) {
         // After "--" the text "--help" is taken as the check folder and no longer asks for the
         // help.
         o.matchMode = false;
         o.checkRoot = "--help";
         o.searchRoot = "-x";
     }},
    {"a lone dash is a folder", {"-", "R"}, [](CliOptions& o) { o.checkRoot = "-"; }},
    {"roots as typed",
     {"a//b/", "./c"},
     [](CliOptions& o) {
         // Unlike exclusions, roots are not normalised: the double slash and the leading "./" must
         // survive.
         o.checkRoot = "a//b/";
         o.searchRoot = "./c";
     }},
};

TEST(CliOptionsParse, EachCommandLineGivesItsOptions) {
    for (const GoodCase& c : kGoodCases) {
        // A fresh object for each case, so nothing set by one command line carries over to the
        // next.
        CliOptions got;
        const CliParseResult result = Parse(c.args, got);
        EXPECT_EQ(result.action, CliAction::Run) << c.what << ": " << result.error;
        EXPECT_EQ(result.error, "") << c.what;
        CliOptions expected;
        expected.checkRoot = "L";
        expected.searchRoot = "R";
        // Runs after the default roots are set, so a case about the roots can replace them.
        c.expect(expected);
        // Comparing the one-line forms makes a failure show both sets of options in full.
        EXPECT_EQ(Summary(got), Summary(expected)) << c.what;
    }
}

// The message is compared as a whole, so a change of wording in the parser has to be repeated
// here.
struct BadCase {
    const char* what;
    std::vector<std::string> args;
    std::string message; // the whole message
};

// A message quotes the part at fault, not the whole value: "date,colour" names 'colour', and
// "date," names the empty item after the comma. "none" is accepted only on its own. An empty value
// after "=" is still a value and is judged by the option's own rule, whereas an option at the very
// end has none at all. "%41" decodes to a single byte, so the sequence is one byte over the limit
// though its text is three characters longer.
const BadCase kBadCases[] = {
    {"no folder", {}, "two folders are needed: CHECK_FOLDER SEARCH_FOLDER"},
    {"one folder", {"L"}, "two folders are needed: CHECK_FOLDER SEARCH_FOLDER"},
    {"three folders", {"L", "R", "S"}, "too many arguments: only two folders are compared"},
    {"unknown option", {"--frobnicate", "L", "R"}, "unknown option '--frobnicate'"},
    {"unknown short option", {"-x", "L", "R"}, "unknown option '-x'"},
    {"value given to a flag", {"--differ=yes", "L", "R"}, "unknown option '--differ=yes'"},
    {"missing value", {"L", "R", "--mask"}, "option '--mask' needs a value"},
    {"missing value after =",
     {"L", "R", "--by="},
     "--by: unknown criterion '' (use date, size, content, or none)"},
    {"bad criterion",
     {"--by", "date,colour", "L", "R"},
     "--by: unknown criterion 'colour' (use date, size, content, or none)"},
    {"none with another criterion",
     {"--by", "none,size", "L", "R"},
     "--by: unknown criterion 'none' (use date, size, content, or none)"},
    {"trailing comma",
     {"--by", "date,", "L", "R"},
     "--by: unknown criterion '' (use date, size, content, or none)"},
    {"time window too large",
     {"--time-window", "2147483648", "L", "R"},
     "--time-window: '2147483648' is not a number of seconds (0 to 2147483647)"},
    {"time window signed",
     {"--time-window=+1", "L", "R"},
     "--time-window: '+1' is not a number of seconds (0 to 2147483647)"},
    {"time window negative",
     {"--time-window=-1", "L", "R"},
     "--time-window: '-1' is not a number of seconds (0 to 2147483647)"},
    {"no threads",
     {"--threads", "0", "L", "R"},
     "--threads: '0' is not a number from 1 to " + kMaxThreads},
    {"one thread too many",
     {"--threads=" + kTooManyThreads, "L", "R"},
     "--threads: '" + kTooManyThreads + "' is not a number from 1 to " + kMaxThreads},
    {"threads not a number",
     {"--threads", "4x", "L", "R"},
     "--threads: '4x' is not a number from 1 to " + kMaxThreads},
    {"threads empty",
     {"--threads=", "L", "R"},
     "--threads: '' is not a number from 1 to " + kMaxThreads},
    {"unknown format",
     {"--format", "xml", "L", "R"},
     "--format: unknown format 'xml' (use plain, tsv, csv, json or jsonl)"},
    {"--print0 with json",
     {"--print0", "--format", "json", "L", "R"},
     "--print0 goes with the plain format only"},
    {"--folders with csv",
     {"--folders", "--format", "csv", "L", "R"},
     "--explain, --folders and --folders-only go with the plain or json format"},
    {"--explain with tsv",
     {"--explain", "--format=tsv", "L", "R"},
     "--explain, --folders and --folders-only go with the plain or json format"},
    {"an exclusion naming nothing",
     {"--exclude", "/", "L", "R"},
     "--exclude: '/' names no folder or file"},
    {"undecodable ignore",
     {"--ignore", "%G1", "L", "R"},
     "--ignore: cannot decode '%G1' ('%' must be followed by '%' or two hex digits)"},
    {"empty ignore", {"--ignore=", "L", "R"}, "--ignore: the sequence is empty"},
    {"one byte too long",
     {"--ignore", kLongest + "%41", "L", "R"},
     "--ignore: the sequence has " + std::to_string(kMaxIgnoreSequenceLength + 1) +
         " bytes, more than " + std::to_string(kMaxIgnoreSequenceLength)},
    {"--renamed without content",
     {"--renamed", "--by", "size", "L", "R"},
     "--renamed needs the content criterion (--by ...,content)"},
    {"--renamed with an ignore list",
     {"--renamed", "--ignore", "x", "L", "R"},
     "--renamed does not go with --ignore"},
    {"an error before --help", {"--frobnicate", "--help"}, "unknown option '--frobnicate'"},
};

TEST(CliOptionsParse, EachMistakeFailsWithItsMessage) {
    for (const BadCase& c : kBadCases) {
        CliOptions got;
        const CliParseResult result = Parse(c.args, got);
        // Only the action and the message are checked; what a failed parse leaves in the options
        // is not part of this test.
        EXPECT_EQ(result.action, CliAction::Error) << c.what;
        EXPECT_EQ(result.error, c.message) << c.what;
    }
}

TEST(CliOptionsParse, HelpAndVersionWinOverWhatFollows) {
    // The first of the two options reached decides: "--version --help" gives the version. What
    // follows is not judged, so "--threads 0", an error in the table above, goes unreported here,
    // as do the missing folders.
    const struct {
        std::vector<std::string> args;
        CliAction action;
    } cases[] = {
        {{"--help"}, CliAction::Help},
        {{"-h", "--frobnicate"}, CliAction::Help},
        {{"L", "--help", "--threads", "0"}, CliAction::Help},
        {{"--version", "L"}, CliAction::Version},
        {{"--version", "--help"}, CliAction::Version},
    };
    for (const auto& c : cases) {
        CliOptions got;
        EXPECT_EQ(Parse(c.args, got).action, c.action) << c.args.front();
    }
    // A search backwards from position 0 can match only at the start, so a result of 0 means that
    // the text begins with this prefix.
    EXPECT_EQ(CliVersionText().rfind("pairview-cli ", 0), 0u);
    EXPECT_EQ(CliHelpText().rfind("Usage: pairview-cli ", 0), 0u);
}

} // namespace
