// What only Windows has: files held open without sharing, reparse points, paths past the old
// limits, the read-only attribute, names differing only in case.
#include "EngineTestSupport.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineWindows, Placeholder) {
    SUCCEED();
}

} // namespace
