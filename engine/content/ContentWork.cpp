/*
 * Estimates how many files and bytes content comparison has to read for each name group, from the
 * entry tables alone. A file counts once when at least one file of the other side could still
 * match it, however many such partners it has. Groups with too many pairs are counted more
 * coarsely, by kind only.
 */
#include "engine/content/ContentWork.h"

namespace {

// Beyond this many pairs a group's candidates are not looked for one by one.
constexpr std::size_t kMostPairsLooked = std::size_t{1} << 20;

bool IsRegular(const CEntryTable& files, std::int32_t i) {
    return !files.IsFolder(i) && files.KindOf(i) != CEntryTable::KindSpecial;
}

} // namespace

ContentWork MeasureContentWork(const PairingInputs& in, const std::vector<NameGroup>& groups) {
    ContentWork work;
    work.files.resize(groups.size());
    work.bytes.resize(groups.size());
    const CEntryTable& l = *in.files[0];
    const CEntryTable& r = *in.files[1];
    // Without an ignore list, only files of one size can be equal.
    const bool sameSize = in.bySize || in.ignoreList->empty();
    const auto candidates = [&](std::int32_t i, std::int32_t j) {
        return IsRegular(l, i) && IsRegular(r, j) && (!sameSize || l.Size(i) == r.Size(j)) &&
               (!in.byDate || DatesEqual(l.Modified(i), r.Modified(j), in.dateTolerance));
    };
    std::vector<std::uint8_t> rightNeeded;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const NameGroup& g = groups[k];
        // A group of 2,000 by 1,000 entries gives 2,000,000 pairs, above the limit of 1,048,576.
        const auto pairs = static_cast<std::size_t>(g.leftEnd - g.left) *
                           static_cast<std::size_t>(g.rightEnd - g.right);
        std::uint32_t files = 0;
        std::uint64_t bytes = 0;
        rightNeeded.assign(static_cast<std::size_t>(g.rightEnd - g.right), 0);
        for (std::int32_t i = g.left; i < g.leftEnd; ++i) {
            bool needed = false;
            // Up to the limit the loop runs on after a first match, because each matching right
            // file has to be marked too. Where sizes must agree and dates don't matter, left sizes
            // 10 and 20 against right sizes 20 and 30 give 2 files and 40 bytes.
            for (std::int32_t j = g.right; j < g.rightEnd; ++j) {
                if (pairs > kMostPairsLooked ? IsRegular(l, i) && IsRegular(r, j)
                                             : candidates(i, j)) {
                    needed = true;
                    rightNeeded[static_cast<std::size_t>(j - g.right)] = 1;
                    if (pairs > kMostPairsLooked)
                        break;
                }
            }
            if (needed) {
                ++files;
                bytes += l.Size(i);
            }
        }
        for (std::int32_t j = g.right; j < g.rightEnd; ++j) {
            // Above the limit the marks are incomplete, since the left loop stops at its first
            // regular partner, so they can't be used here.
            const bool needed = pairs > kMostPairsLooked
                                    ? IsRegular(r, j)
                                    : rightNeeded[static_cast<std::size_t>(j - g.right)] != 0;
            if (needed) {
                ++files;
                bytes += r.Size(j);
            }
        }
        work.files[k] = files;
        work.bytes[k] = bytes;
        work.totalFiles += files;
        work.totalBytes += bytes;
    }
    return work;
}
