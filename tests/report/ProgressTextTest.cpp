// The texts of progress by bytes: numbers, sizes, durations, the time left and the rate over
// the last seconds.
#include "report/ProgressText.h"

#include <gtest/gtest.h>

TEST(ProgressText, NumbersSizesAndDurations) {
    const std::pair<std::uint64_t, const char*> numbers[] = {
        {0, "0"}, {999, "999"}, {1000, "1 000"}, {1238099968, "1 238 099 968"}};
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(GroupedNumber(value), text);
    EXPECT_EQ(GroupedNumber(1238099968, ','), "1,238,099,968");
    // The units step by 1024: 642,083,061 / 1,048,576 = 612.34.
    EXPECT_EQ(TerminalRateText(642'083'061), "612.34MB/s");
    EXPECT_EQ(TerminalRateText(1024 * 1023), "1023.00kB/s");
    // Plain bytes have no decimals. TB is the largest unit, so 3 * 2^50 bytes become 3072 of it
    // and not a larger unit.
    const std::pair<double, const char*> sizes[] = {{0, "0 Б"},
                                                    {1023, "1023 Б"},
                                                    {1024, "1,00 КБ"},
                                                    {642'083'061, "612,34 МБ"},
                                                    {1'234'803'097, "1,15 ГБ"},
                                                    {3.0 * (1ull << 50), "3072,00 ТБ"}};
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(SizeText(bytes), text) << bytes;
    // Seconds are rounded before they are split, so 59.6 carries into the minute. A negative value
    // stands for an unknown time, and hours run on past 24.
    const std::pair<double, const char*> durations[] = {
        {0, "0:00:00"},    {12.4, "0:00:12"}, {59.6, "0:01:00"},
        {3725, "1:02:05"}, {-1, "-:--:--"},   {100 * 3600.0, "100:00:00"}};
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(DurationText(seconds), text) << seconds;
}

TEST(ProgressText, LinesOfTheTerminalAndTheStatusBar) {
    ContentProgress p;
    p.filesDone = 4567;
    p.filesTotal = 90000;
    p.bytesDone = 1'000'000'000;
    p.bytesTotal = 4'000'000'000;
    // 3,000,000,000 bytes remain, and at 100,000,000 per second they take 30 s.
    const double rate = 100'000'000; // 30 s left
    EXPECT_EQ(PercentDone(p), 25);
    EXPECT_DOUBLE_EQ(SecondsLeft(p, rate), 30);
    EXPECT_EQ(TerminalProgressText(p, rate, "files: ", " of "),
              "  1,000,000,000   25%     95.37MB/s    0:00:30 (files: 4,567 of 90,000)");
    EXPECT_EQ(StatusProgressText(p, rate),
              "Сравнено: 953,67 МБ из 3,73 ГБ (25%)  Скорость: 95,37 МБ/с  Осталось: 0:00:30");
    // No rate yet: the time left is unknown; nothing to read: all done.
    EXPECT_LT(SecondsLeft(p, 0), 0);
    EXPECT_NE(TerminalProgressText(p, 0, "", "").find("0.00kB/s    -:--:--"), std::string::npos);
    const ContentProgress none;
    EXPECT_EQ(PercentDone(none), 100);
    // With no bytes left the answer is 0 even without a rate, whereas the unfinished run above
    // gets a negative value.
    EXPECT_EQ(SecondsLeft(none, 0), 0);
}

TEST(ProgressText, RateFollowsTheLastSeconds) {
    CRateMeter meter;
    EXPECT_EQ(meter.PerSecond(), 0);
    // Add takes the time in seconds and the total so far, not the bytes since the last call.
    meter.Add(0, 0);
    meter.Add(0.05, 100);
    EXPECT_EQ(meter.PerSecond(), 0) << "too short a span to tell";
    // 10 MB/s for ten seconds, then 100 MB/s: after three more seconds only the new rate counts.
    for (int t = 1; t <= 10; ++t)
        meter.Add(t, static_cast<std::uint64_t>(t) * 10'000'000);
    EXPECT_NEAR(meter.PerSecond(), 10'000'000, 1);
    for (int t = 11; t <= 14; ++t)
        meter.Add(t, 100'000'000 + static_cast<std::uint64_t>(t - 10) * 100'000'000);
    // The total is 100,000,000 at t=10 and 500,000,000 at t=14, which gives 100,000,000 per
    // second. Reaching back to t=9 (90,000,000) would lower it to 82,000,000.
    EXPECT_NEAR(meter.PerSecond(), 100'000'000, 1);
}
