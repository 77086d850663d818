#include "settings/IgnoreDecoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DecodeCase {
    const char* text;
    bool ok;
    std::string bytes;
};

class DecodeIgnoreStringTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeIgnoreStringTest, DecodesStoredForm) {
    const DecodeCase& c = GetParam();
    std::string bytes;
    ASSERT_EQ(DecodeIgnoreString(c.text, bytes), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeIgnoreStringTest,
    ::testing::Values(DecodeCase{"abc", true, "abc"}, DecodeCase{"%0D%0A", true, "\r\n"},
                      DecodeCase{"100%%", true, "100%"}, DecodeCase{"%%%41", true, "%A"},
                      DecodeCase{"%00x", true, std::string("\0x", 2)},
                      DecodeCase{"%ff%Fe", true, "\xff\xfe"}, DecodeCase{"", true, ""},
                      DecodeCase{"%4", false, ""}, DecodeCase{"%G1", false, ""},
                      DecodeCase{"%", false, ""}, DecodeCase{"ab%", false, ""},
                      DecodeCase{"%1G", false, ""}, DecodeCase{"%ZZ", false, ""}));

TEST(HexDigitValueTest, MapsDigitsAndRejectsOthers) {
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('A'), 10);
    EXPECT_EQ(HexDigitValue('f'), 15);
    for (char c : {'g', 'G', '/', ':', '@', '`', ' ', '%', '\0'}) {
        EXPECT_EQ(HexDigitValue(c), -1) << int(c);
    }
}

TEST(DecodeIgnoreSequenceTest, AcceptsOneToMaxBytesAndKeepsId) {
    IgnoreSequence seq;
    ASSERT_TRUE(DecodeIgnoreSequence("%0D%0A", 7, seq));
    EXPECT_EQ(seq.length, 2);
    EXPECT_EQ(seq.bytes[0], 0x0D);
    EXPECT_EQ(seq.bytes[1], 0x0A);
    EXPECT_EQ(seq.id, 7);

    const std::string longest(kMaxIgnoreSequenceLength, 'x');
    ASSERT_TRUE(DecodeIgnoreSequence(longest, 1, seq));
    EXPECT_EQ(seq.length, kMaxIgnoreSequenceLength);
}

TEST(DecodeIgnoreSequenceTest, RejectsEmptyUndecodableAndOverlong) {
    IgnoreSequence seq;
    EXPECT_FALSE(DecodeIgnoreSequence("", 1, seq));
    EXPECT_FALSE(DecodeIgnoreSequence("%ZZ", 1, seq));
    EXPECT_FALSE(DecodeIgnoreSequence(std::string(kMaxIgnoreSequenceLength + 1, 'x'), 1, seq));
    // 257 bytes written as escapes is just as long.
    std::string escaped;
    for (int i = 0; i <= kMaxIgnoreSequenceLength; ++i)
        escaped += "%41";
    EXPECT_FALSE(DecodeIgnoreSequence(escaped, 1, seq));
}

} // namespace
