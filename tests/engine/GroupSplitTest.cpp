// Splitting name groups too large to keep in memory: every part fits in a reader's share, and
// the parts take every pair of the group exactly once.
#include "engine/content/GroupSplit.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// The pointers in `in` lead to files, root and ignore of the same object, so a Sides is built
// where it is used; a copy would still point at the original.
struct Sides {
    CEntryTable files[2];
    // One default sequence is enough to make the list non-empty, which has groups judged by pairs;
    // the digest test clears it.
    std::vector<IgnoreSequence> ignore{IgnoreSequence{}};
    std::string root = "/";
    PairingInputs in;

    Sides() {
        for (int side = 0; side < 2; ++side) {
            in.files[side] = &files[side];
            in.roots[side] = &root;
        }
        in.ignoreList = &ignore;
    }
};

std::size_t Rooms(const PairingInputs& in, int side, std::int32_t from, std::int32_t to) {
    std::size_t total = 0;
    for (std::int32_t i = from; i < to; ++i)
        total += KeptRoom(in, side, i);
    return total;
}

TEST(GroupSplit, PartsFitTheShareAndTakeEveryPairOnce) {
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        Sides s;
        const int counts[2] = {1 + static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 40)};
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k < counts[side]; ++k) {
                const bool folder = rng() % 10 == 0;
                const std::uint64_t size = folder ? 0 : rng() % (rng() % 2 ? 100 : 100'000);
                s.files[side].Append("d" + std::to_string(k) + "/", "x", size, 0, folder,
                                     CEntryTable::KindRegular);
            }
        }
        // From 1 to 131072, so the limit per file falls anywhere from below almost every size to
        // above the largest, 99999.
        s.in.keptPerFile = std::size_t{1} << (rng() % 18);
        s.in.keptPerRun = rng() % 3 == 0 ? 0 : rng() % 200'000;
        s.in.readers = 1 + rng() % 16;
        const NameGroup g{0, counts[0], 0, counts[1]};
        const std::size_t share = ReaderShare(s.in);
        for (int side = 0; side < 2; ++side) {
            for (std::int32_t i = 0; i < counts[side]; ++i) {
                // Half a share at most for each file means that one left and one right file fit
                // together: with a share of 100, 50 and 50. Otherwise some pair might fit in no
                // part.
                EXPECT_LE(KeptRoom(s.in, side, i), std::min(s.in.keptPerFile, share / 2));
                if (s.files[side].IsFolder(i)) {
                    EXPECT_EQ(KeptRoom(s.in, side, i), 0u);
                }
            }
        }
        const std::vector<GroupPart> parts = SplitGroup(s.in, g);
        // No parts means that the group stays whole, which is right only if both sides together
        // fit in the share.
        if (parts.empty()) {
            EXPECT_LE(Rooms(s.in, 0, 0, counts[0]) + Rooms(s.in, 1, 0, counts[1]), share)
                << "round " << round;
            continue;
        }
        // One counter per pair, a row for each left file: with 5 right files, left 2 and right 3
        // count at 2 * 5 + 3 = 13.
        std::vector<int> taken(static_cast<std::size_t>(counts[0] * counts[1]), 0);
        int firsts = 0;
        for (const GroupPart& p : parts) {
            EXPECT_LE(Rooms(s.in, 0, p.leftFrom, p.leftEnd) +
                          Rooms(s.in, 1, p.rightFrom, p.rightEnd),
                      share)
                << "round " << round;
            firsts += p.first ? 1 : 0;
            for (std::int32_t i = p.leftFrom; i < p.leftEnd; ++i) {
                for (std::int32_t j = p.rightFrom; j < p.rightEnd; ++j)
                    ++taken[static_cast<std::size_t>(i * counts[1] + j)];
            }
        }
        EXPECT_EQ(firsts, 1) << "round " << round;
        EXPECT_TRUE(parts.front().first);
        // 0 would be a pair that no part takes, 2 a pair taken twice.
        for (const int t : taken)
            ASSERT_EQ(t, 1) << "round " << round;
    }
}

// Without an ignore list (and with exact dates) groups are judged by digests, never split.
TEST(GroupSplit, GroupsJudgedByDigestsAreNotSplit) {
    Sides s;
    s.ignore.clear();
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < 10; ++k)
            s.files[side].Append("d/", "x", 1000, 0, false, CEntryTable::KindRegular);
    }
    // Too little for twenty files of 1000 bytes, so that the way of judging alone decides: the
    // same group splits below once a date tolerance calls for pairs.
    s.in.keptPerFile = 1000;
    s.in.keptPerRun = 10;
    EXPECT_FALSE(JudgedByPairs(s.in));
    EXPECT_TRUE(SplitGroup(s.in, NameGroup{0, 10, 0, 10}).empty());
    s.in.byDate = true;
    s.in.dateTolerance = DateTolerance{2, false};
    EXPECT_TRUE(JudgedByPairs(s.in));
    EXPECT_FALSE(SplitGroup(s.in, NameGroup{0, 10, 0, 10}).empty());
}

} // namespace
