// What the candidate inspector costs at 100k results: the memory a kept snapshot holds, and the
// time to answer one query, against `find SEARCH -name NAME` (what one would run otherwise to
// see the files of a name in the other tree), on the same tree in the same session.
// Usage: inspector-bench [FILES_PER_SIDE] (default 100000); builds its trees under /var/tmp.
#include "engine/insight/CandidateLookup.h"
#include "engine/run/CompareWorker.h"
#include "engine/run/ResultQueue.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

long RssKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::size_t SnapshotBytes(const RunSnapshot& s) {
    return sizeof(RunSnapshot) + s.leftFiles.Bytes() + s.rightFiles.Bytes();
}

// `count` files per side in folders of 100, all with one time; every name once on each side,
// in a different folder, plus one name ("index.html") present in 20 folders of each side.
void BuildTrees(const fs::path& base, int count) {
    const auto when = fs::file_time_type::clock::now();
    const auto stamp = [when](const fs::path& path) { fs::last_write_time(path, when); };
    for (const char* side : {"L", "R"}) {
        for (int i = 0; i < count; ++i) {
            const bool left = side[0] == 'L';
            const int group = (left ? i : count - 1 - i) / 100;
            // append, not "d" + ...: GCC 12 misreads that at -O3 as an overlapping copy.
            const fs::path dir = base / side / std::string("d").append(std::to_string(group));
            if (i % 100 == 0)
                fs::create_directories(dir);
            const fs::path file = dir / ("file" + std::to_string(i) + ".txt");
            std::ofstream(file) << "content of " << i;
            stamp(file);
        }
        for (int k = 0; k < 20; ++k) {
            // The left copies all differ from the right ones but one: most candidates are read.
            const fs::path file =
                base / side / std::string("d").append(std::to_string(k)) / "index.html";
            const char mark = k == 19 ? 'X' : side[0]; // equal sizes; equal content only at 19
            std::ofstream(file) << "<html>" << mark << (10 + k) << "</html>";
            stamp(file);
        }
    }
}

struct Run {
    std::shared_ptr<const RunSnapshot> snapshot;
    std::size_t results = 0;
    double seconds = 0;
};

Run RunEngine(const fs::path& base, bool byContent) {
    CCompareEngine engine;
    engine.Configure(true, byContent, true, true, true, "*.*", (base / "L").string(),
                     (base / "R").string(), {});
    engine.SetKeepSnapshot(true);
    CResultQueue queue;
    const auto start = Clock::now();
    std::thread worker(CompareThreadProc, &engine, &queue);
    Run run;
    for (bool ended = false; !ended;) {
        for (const ResultItem& item : queue.WaitTakeAll()) {
            ended = ended || item.wParam == kResultEnd;
            run.results += item.record ? 1 : 0;
        }
    }
    worker.join();
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.snapshot = queue.TakeOutcome().snapshot;
    return run;
}

double TimeQueries(CCandidateLookup& inspector, const std::vector<std::size_t>& picks,
                   std::size_t& seen) {
    std::vector<double> times;
    for (std::size_t index : picks) {
        const FileRecord r = inspector.Snapshot().leftFiles[index];
        const auto start = Clock::now();
        const Inspection got = inspector.Inspect(kLeftSide, r.folder, r.name);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        seen += got.candidates.size();
    }
    return Median(times);
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    char pattern[] = "/var/tmp/pv-inspector-bench-XXXXXX";
    const fs::path base = ::mkdtemp(pattern);
    std::printf("building 2 x %d files under %s ...\n", count, base.c_str());
    BuildTrees(base, count);

    const long rssBefore = RssKb();
    Run run = RunEngine(base, true);
    const long rssKept = RssKb();
    if (!run.snapshot) {
        std::fprintf(stderr, "no snapshot\n");
        return 1;
    }
    const RunSnapshot& s = *run.snapshot;
    std::printf("run by date, size, content: %zu results in %.2f s\n", run.results, run.seconds);
    std::printf("snapshot: %zu + %zu entries, %.1f MB by count (%zu bytes per entry), RSS +%.1f MB "
                "while kept\n",
                s.leftFiles.size(), s.rightFiles.size(), SnapshotBytes(s) / 1e6,
                SnapshotBytes(s) / (s.leftFiles.size() + s.rightFiles.size()),
                (rssKept - rssBefore) / 1024.0);

    CCandidateLookup inspector(run.snapshot);
    std::mt19937 random(7);
    std::vector<std::size_t> picks;
    for (int i = 0; i < 2000; ++i)
        picks.push_back(
            std::uniform_int_distribution<std::size_t>(0, s.leftFiles.size() - 1)(random));
    std::size_t seen = 0;
    TimeQueries(inspector, picks, seen); // warm the page cache and the code
    seen = 0;
    const double oneQuery = TimeQueries(inspector, picks, seen);
    std::printf(
        "one query (date, size, content; one candidate read): median %.1f us over %zu queries\n",
        oneQuery, picks.size());

    std::vector<std::size_t> group;
    for (std::size_t i = 0; i < s.leftFiles.size(); ++i) {
        if (s.leftFiles.Name(i) == "index.html")
            group.push_back(i);
    }
    std::size_t groupSeen = 0;
    const double groupQuery = TimeQueries(inspector, group, groupSeen);
    std::printf("one query of a name with %zu candidates (all read): median %.1f us\n",
                group.empty() ? 0 : groupSeen / group.size(), groupQuery);

    // The peer: find, asked for the same names in the tree searched in.
    std::vector<double> finds;
    for (int i = 0; i < 9; ++i) {
        const std::string name(s.leftFiles.Name(picks[static_cast<std::size_t>(i)]));
        const std::string command =
            "find '" + (base / "R").string() + "' -name '" + name + "' >/dev/null";
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "find failed\n");
        finds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    const double find = Median(finds);
    std::printf("find SEARCH -name NAME: median %.0f us over %zu runs\n", find, finds.size());
    std::printf("ratio inspector / find: %.5f (one query), %.5f (20 candidates)\n", oneQuery / find,
                groupQuery / find);
    fs::remove_all(base);
    return 0;
}
