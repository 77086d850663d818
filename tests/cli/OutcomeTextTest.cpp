// How pairview-cli words what a run could not read and why a run failed.
#include "cli/OutcomeText.h"
#include "engine/platform/SystemError.h"

#include <cerrno>
#include <gtest/gtest.h>

TEST(OutcomeText, UnreadEntriesAreWordedByTheirError) {
    EXPECT_EQ(DescribeUnread(UnreadEntry{"/t/a", 0}), "cannot be read");
    EXPECT_EQ(DescribeUnread(UnreadEntry{"/t/a", kUnreadNotRegularFile}), "not a regular file");
    EXPECT_EQ(DescribeUnread(UnreadEntry{"/t/a", EIO}), SystemErrorText(EIO));
    EXPECT_FALSE(SystemErrorText(EIO).empty());
}

TEST(OutcomeText, FailuresAreWordedByTheirKind) {
    RunOutcome outcome;
    EXPECT_EQ(DescribeFailure(outcome), "");
    outcome.failure = RunFailure::OutOfMemory;
    EXPECT_EQ(DescribeFailure(outcome), "out of memory");
    outcome.failure = RunFailure::Other;
    EXPECT_EQ(DescribeFailure(outcome), "internal error");
    outcome.detail = "a reader failed";
    EXPECT_EQ(DescribeFailure(outcome), "a reader failed");
}
