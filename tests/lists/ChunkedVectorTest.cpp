// The chunked sequence under the result lists, against std::vector: appends, removals and
// truncations across chunk boundaries, with chunks of four so that every case crosses some.
#include "lists/ChunkedVector.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Chunked = CChunkedVector<std::string, 4>;

std::vector<std::string> Contents(const Chunked& chunked) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < chunked.size(); ++i)
        out.push_back(chunked[i]);
    return out;
}

} // namespace

TEST(ChunkedVector, FollowsAVectorThroughAppendsRemovalsAndTruncations) {
    std::mt19937 random(7);
    Chunked chunked;
    std::vector<std::string> expected;
    for (int step = 0; step < 3000; ++step) {
        const unsigned what = random() % 10;
        if (what < 6 || expected.empty()) {
            // Long enough to live on the heap: a moved or reset element must let go of it.
            std::string text = "element number " + std::to_string(step);
            expected.push_back(text);
            chunked.push_back(std::move(text));
        } else if (what < 9) {
            const std::size_t first = random() % expected.size();
            const std::size_t last = first + random() % (expected.size() - first + 1);
            expected.erase(expected.begin() + long(first), expected.begin() + long(last));
            chunked.erase(first, last);
        } else {
            const std::size_t count = random() % (expected.size() + 2);
            if (count < expected.size())
                expected.resize(count);
            chunked.resize(count);
        }
        ASSERT_EQ(chunked.size(), expected.size()) << "step " << step;
        ASSERT_EQ(Contents(chunked), expected) << "step " << step;
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(chunked.at(0), expected.front());
    EXPECT_EQ(chunked.back(), expected.back());
    EXPECT_THROW(chunked.at(expected.size()), std::out_of_range);

    Chunked other;
    other.push_back("alone");
    chunked.swap(other);
    EXPECT_EQ(Contents(chunked), std::vector<std::string>{"alone"});
    EXPECT_EQ(Contents(other), expected);
    other.resize(0);
    EXPECT_TRUE(other.empty());
    other.push_back("again");
    EXPECT_EQ(Contents(other), std::vector<std::string>{"again"});
}
