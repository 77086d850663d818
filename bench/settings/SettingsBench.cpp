// Loads and saves an [Ignore] list of N entries (default 1,000, 10,000 and 100,000) the way the
// options page does: the list key, then each entry's name, bytes and check mark; saving writes
// every check mark and the page's other keys as one group, as the program does. Prints the median
// of five runs.
//   settings-bench [N ...]

#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void MakeFile(const std::string& path, int entries) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "[Compare files]\nFindEqual=1\nByContent=1\nBySize=1\nByDate=1\n[Ignore]\nIgnoreList=";
    for (int i = 1; i <= entries; ++i)
        out << (i > 1 ? "," : "") << i;
    out << "\n";
    for (int i = 1; i <= entries; ++i)
        out << "Name" << i << "=Entry " << i << "\nString" << i << "=%0D%0A" << i << "\nIsOn" << i
            << "=" << (i % 2) << "\n";
}

/// Reads the list as the options page does; returns the number of entries found.
int Load() {
    ProfileReadSnapshot snapshot; // as the program's start-up does
    const std::string list = GetProfileString(Ini::Ignore::kSection, Ini::Ignore::kIgnoreList);
    int found = 0;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string id = list.substr(start, comma - start);
        start = comma + 1;
        const std::string name = GetProfileString(Ini::Ignore::kSection, Ini::Ignore::NameKey(id));
        const std::string bytes =
            GetProfileString(Ini::Ignore::kSection, Ini::Ignore::StringKey(id));
        const int on = GetProfileInt(Ini::Ignore::kSection, Ini::Ignore::IsOnKey(id), 0);
        found += !name.empty() && !bytes.empty() && on >= 0;
    }
    return found;
}

/// Saves every check mark (flipped, so every line changes) and the page's other keys.
bool Save(int entries, int round) {
    ProfileWriteBatch batch;
    for (int i = 1; i <= entries; ++i)
        WriteProfileInt(Ini::Ignore::kSection, Ini::Ignore::IsOnKey(std::to_string(i)),
                        (i + round) % 2);
    namespace Keys = Ini::CompareFiles;
    for (const char* key :
         {Keys::kFindEqual, Keys::kByContent, Keys::kBySize, Keys::kByDate, Keys::kSaveResults})
        WriteProfileInt(Keys::kSection, key, round % 2);
    WriteProfileString(Keys::kSection, Keys::kLogFileName, "/tmp/Compare.log");
    return batch.Commit();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {1000, 10000, 100000};
    char folder[] = "/tmp/pv-settings-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    const std::string ini = std::string(folder) + "/pairview.INI";
    std::printf("%10s %10s %10s %12s\n", "entries", "load s", "save s", "file bytes");
    for (const int entries : sizes) {
        std::vector<double> loads, saves;
        for (int run = 0; run < 5; ++run) {
            MakeFile(ini, entries);
            SetProfileFileName(ini); // a fresh start: nothing parsed yet
            Clock::time_point start = Clock::now();
            if (Load() != entries) {
                std::fprintf(stderr, "load found the wrong number of entries\n");
                return 1;
            }
            loads.push_back(Seconds(start));
            start = Clock::now();
            if (!Save(entries, run + 1)) {
                std::fprintf(stderr, "save failed\n");
                return 1;
            }
            saves.push_back(Seconds(start));
        }
        std::ifstream in(ini, std::ios::binary | std::ios::ate);
        std::printf("%10d %10.3f %10.3f %12lld\n", entries, Median(loads), Median(saves),
                    static_cast<long long>(in.tellg()));
    }
    unlink(ini.c_str());
    rmdir(folder);
    return 0;
}
