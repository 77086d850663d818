// pairview-cli's record formats, read back by real readers: Python's csv and json modules, a
// hand-written tsv decoder in Python, and bash for the quoting of the plain format.

#include "CliProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Expected() uses this number, but IsoTimesCarryTheLocalOffset spells the same moment out as text,
// so the two must change together.
constexpr std::time_t kTime = 1700000000; // 2023-11-14T22:13:20Z

/// Decodes pairview-cli output from stdin, one line per record on stdout:
/// side, kind, path bytes in hex, size, modified as seconds since the epoch ("-" for none).
constexpr const char* kReader = R"PY(
import csv, datetime, io, json, subprocess, sys

def when(text):
    return str(int(datetime.datetime.fromisoformat(text).timestamp())) if text else "-"

def emit(side, kind, path, size, modified):
    print("\t".join([side, kind, path.hex(), str(size), when(modified)]))

fmt = sys.argv[1]
data = sys.stdin.buffer.read()
if fmt == "json":
    for line in data.decode("utf-8").split("\n")[:-1]:
        record = json.loads(line)
        path = record["path"].encode("utf-8")
        if "path_hex" in record:
            assert "\ufffd" in record["path"]
            path = bytes.fromhex(record["path_hex"])
        emit(record["side"], record["kind"], path, record["size"], record["modified"])
elif fmt == "csv":
    text = io.TextIOWrapper(io.BytesIO(data), encoding="utf-8", errors="surrogateescape", newline="")
    rows = list(csv.reader(text))
    assert rows[0] == ["side", "kind", "path", "size", "modified"], rows[0]
    for side, kind, path, size, modified in rows[1:]:
        emit(side, kind, path.encode("utf-8", "surrogateescape"), size, modified)
elif fmt == "tsv":
    lines = data.split(b"\n")
    assert lines[0] == b"side\tkind\tpath\tsize\tmodified" and lines[-1] == b""
    escapes = {ord("\\"): b"\\", ord("t"): b"\t", ord("n"): b"\n", ord("r"): b"\r"}
    for line in lines[1:-1]:
        fields = line.split(b"\t")
        assert len(fields) == 5, fields
        raw, path, at = fields[2], b"", 0
        while at < len(raw):
            if raw[at] == ord("\\"):
                if raw[at + 1] == ord("x"):
                    path += bytes([int(raw[at + 2:at + 4], 16)])
                    at += 4
                else:
                    path += escapes[raw[at + 1]]
                    at += 2
            else:
                path += raw[at:at + 1]
                at += 1
        emit(fields[0].decode(), fields[1].decode(), path, int(fields[3]), fields[4].decode())
elif fmt == "plain":
    lines = data.split(b"\n")
    assert lines[-1] == b""
    for line in lines[:-1]:
        side, quoted = line.split(b"\t", 1)
        # Nothing a terminal would act on: no control byte but the separators.
        assert all(b >= 0x20 and b != 0x7F for b in quoted), quoted
        # A quoted path starts with a quote; any other path holds none and is itself.
        path = quoted
        if quoted.startswith(b"'") or quoted.startswith(b"$'"):
            path = subprocess.run(["bash", "-c", b"printf %s " + quoted], capture_output=True,
                                  check=True).stdout
        emit("left" if side == b"L" else "right", "-", path, "-", "")
)PY";

// Writes two lower-case digits for each byte, the form that Python's bytes.hex() gives in the
// reader. Paths are compared this way because some names hold newlines, tabs or bytes that are not
// UTF-8, which would break the reader's own lines.
std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        // The cast matters where char is signed: byte 0xff would be -1 and index outside the
        // digits. As unsigned it gives 15 and 15, hence "ff", and a newline gives "0a".
        out += kDigits[static_cast<unsigned char>(c) >> 4];
        out += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

/// Names that each break one format or another if written carelessly.
const std::vector<std::string> kNames = {
    "plain.txt",
    "g h.txt",
    "comma,\"quote\".csv",
    "new\nline",
    "cr\rhere",
    "tab\tname",
    "esc\x1b[31mred",
    "c1\xc2\x9b"
    "csi",
    "bad\xff\xfe",
    "Don't",
    "back\\slash",
    "кириллица.txt",
    " leading space",
};

// Puts the same awkward names on both sides, has the program list them in some format and lets the
// Python reader turn that output back into plain lines. Expected() builds the same lines straight
// from the names, so a format passes only if no byte of a path, size or date is lost on the way.
class CliFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string side : {"L/", "R/"}) {
            // The name is also the content, so a file's size is the length of its name in bytes,
            // which Expected() relies on.
            for (const std::string& name : kNames)
                tree.File(side + name, name, kTime);
            tree.Folder(side + "sub");
            // The folder's date is 7 seconds off the files' date, so a folder record that carried
            // a file's date would be noticed.
            tree.Time(side + "sub", kTime + 7);
        }
        // The reader lives beside L and R, out of the compared trees.
        tree.File("scratch/reader.py", kReader);
    }

    /// The lines the reader prints for the whole fixture; plain records carry no kind or size.
    std::multiset<std::string> Expected(bool plain) const {
        // A multiset ignores the order of the records but still counts them, so a record written
        // twice or left out makes the sets differ.
        std::multiset<std::string> out;
        for (const char* side : {"L", "R"}) {
            const std::string sideText = side[0] == 'L' ? "left" : "right";
            const std::string root = (base / side).string() + "/";
            for (const std::string& name : kNames) {
                // For plain.txt on the left this gives left, file, the path in hex, 9 and
                // 1700000000, joined by tabs. The plain format gives left, "-", the path in hex,
                // "-" and "-".
                out.insert(sideText + "\t" + (plain ? "-" : "file") + "\t" + Hex(root + name) +
                           "\t" + (plain ? "-" : std::to_string(name.size())) + "\t" +
                           (plain ? "-" : std::to_string(kTime)));
            }
            // The folder is expected with size 0 and with no slash after its path.
            out.insert(sideText + "\t" + (plain ? "-" : "folder") + "\t" + Hex(root + "sub") +
                       "\t" + (plain ? "-" : "0") + "\t" +
                       (plain ? "-" : std::to_string(kTime + 7)));
        }
        return out;
    }

    /// Runs the reader on `output` and returns its lines.
    std::multiset<std::string> ReadBack(const std::string& format,
                                        const std::string& output) const {
        const fs::path in = base / "scratch" / ("out." + format);
        // Binary mode keeps the bytes as the program wrote them, which the names with "\r" and
        // "\n" depend on.
        std::ofstream(in, std::ios::binary) << output;
        // Error output joins the normal output, so a failed assertion in the reader appears in the
        // test's message.
        const std::string command = "python3 " + (base / "scratch" / "reader.py").string() + " " +
                                    format + " < " + in.string() + " 2>&1";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        std::string text;
        char buffer[4096];
        // Reads until fread gives 0; output longer than the buffer arrives in several pieces.
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, got);
        // pclose waits for the reader and returns its status, which is not 0 when one of its
        // assertions or conversions fails.
        EXPECT_EQ(::pclose(pipe), 0) << text;
        std::multiset<std::string> lines;
        // Cuts the text at each newline, and whatever follows the last one is not a record.
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos;
             at = end + 1)
            lines.insert(text.substr(at, end - at));
        return lines;
    }

    TempTree tree;
    // Must follow `tree`, from which it is initialised.
    const fs::path base = tree.Root();
};

// The expected lines hold seconds since the epoch and do not depend on the zone. A wrong offset in
// an ISO time would move the seconds the reader computes from it, and so show up here.
TEST_F(CliFormatTest, EveryFormatReadsBackToTheSameRecords) {
    // Offsets on both sides of UTC, so that the ISO offset is tested, not assumed.
    for (const char* zone : {"UTC0", "MSK-3", "NST3:30"}) {
        ::setenv("TZ", zone, 1);
        for (const std::string format : {"plain", "tsv", "csv", "json"}) {
            // Size and date are equal for every pair, so each name is reported on both sides, the
            // folder included.
            const CliOutcome got = RunCli({"--format", format, "--by", "size,date",
                                           (base / "L").string(), (base / "R").string()},
                                          (base / "scratch").string());
            EXPECT_EQ(got.status, 1) << format << got.err;
            // The table formats and json must all decode to one and the same set; only plain has
            // its own, as it carries no kind, size or date.
            EXPECT_EQ(ReadBack(format, got.out), Expected(format == "plain"))
                << format << " " << zone;
        }
    }
    ::unsetenv("TZ");
}

// "jsonl" names the one-object-per-line format too: the same output as "json", also where only
// plain and json are allowed.
TEST_F(CliFormatTest, JsonlIsAnotherNameOfJson) {
    // An empty list stands for the ordinary result lines; the other entries each ask for another
    // kind of output.
    const std::vector<std::vector<std::string>> extras = {
        {}, {"--explain"}, {"--folders"}, {"--folders-only"}};
    for (const std::vector<std::string>& extra : extras) {
        std::vector<std::string> args = {"--by", "size,date"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {(base / "L").string(), (base / "R").string()});
        // The format goes in front of arguments that are otherwise identical, so the two runs
        // differ in that one word.
        const auto run = [&](const char* format) {
            std::vector<std::string> with = {"--format", format};
            with.insert(with.end(), args.begin(), args.end());
            return RunCli(with, (base / "scratch").string());
        };
        const CliOutcome json = run("json");
        const CliOutcome jsonl = run("jsonl");
        // Names the case in failure messages; the ordinary one has no option to name it by.
        const std::string what = extra.empty() ? "results" : extra.front();
        EXPECT_EQ(jsonl.status, json.status) << what << ": " << jsonl.err;
        EXPECT_EQ(jsonl.out, json.out) << what;
        // Two empty outputs would be equal as well, so this makes sure that something was
        // compared.
        EXPECT_FALSE(json.out.empty()) << what;
        EXPECT_EQ(jsonl.err, json.err) << what;
    }
}

TEST_F(CliFormatTest, IsoTimesCarryTheLocalOffset) {
    struct ZoneCase {
        const char* zone;
        const char* text;
    };
    // In a POSIX TZ value the number is what must be added to local time to reach UTC, so its sign
    // is the reverse of the ISO offset: "MSK-3" is +03:00. 22:13:20 plus three hours passes
    // midnight to 01:13:20 on the 15th; less three and a half hours it is 18:43:20.
    const ZoneCase cases[] = {{"UTC0", "2023-11-14T22:13:20+00:00"},
                              {"MSK-3", "2023-11-15T01:13:20+03:00"},
                              {"NST3:30", "2023-11-14T18:43:20-03:30"}};
    for (const ZoneCase& c : cases) {
        ::setenv("TZ", c.zone, 1);
        // The mask leaves only plain.txt, since the folder's date is 7 seconds later.
        const CliOutcome got = RunCli({"--format", "json", "--mask", "plain.txt",
                                       (base / "L").string(), (base / "R").string()},
                                      (base / "scratch").string());
        // The closing quote is part of the search, so nothing may follow the offset.
        EXPECT_NE(got.out.find(std::string("\"modified\":\"") + c.text + "\""), std::string::npos)
            << c.zone << ": " << got.out;
    }
    ::unsetenv("TZ");
}

// With --print0 a newline in a name stays as it is and NUL ends the record, so no quoting is
// needed. The second half checks what each format writes when there is no record at all.
TEST_F(CliFormatTest, Print0KeepsPathsRawAndHeadersComeOnce) {
    const CliOutcome raw =
        RunCli({"--print0", "--mask", "new*", (base / "L").string(), (base / "R").string()},
               (base / "scratch").string());
    // '\0' is added as a character; as the string "\0" it would add nothing, because a C string
    // ends at its first NUL.
    EXPECT_EQ(raw.out, "L\t" + (base / "L" / "new\nline").string() + '\0' + "R\t" +
                           (base / "R" / "new\nline").string() + '\0');
    // Nothing reported: csv and tsv still give their header, json and plain nothing.
    for (const auto& [format, expected] :
         {std::pair<std::string, std::string>{"csv", "side,kind,path,size,modified\n"},
          {"tsv", "side\tkind\tpath\tsize\tmodified\n"},
          {"json", ""},
          {"plain", ""}}) {
        // The mask matches none of the fixture's names, so the run ends with status 0 and only a
        // header can appear.
        const CliOutcome got = RunCli({"--format", format, "--mask", "nothing-matches",
                                       (base / "L").string(), (base / "R").string()},
                                      (base / "scratch").string());
        EXPECT_EQ(got.status, 0) << format;
        EXPECT_EQ(got.out, expected) << format;
    }
}

} // namespace
