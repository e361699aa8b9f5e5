// The checks as a release build sees them.
#ifndef NDEBUG
#define NDEBUG
#endif
#include "UT_Assert.h"

#include <gtest/gtest.h>

// Outside the anonymous namespace: a function named only inside a check
// that is compiled out is otherwise reported as unneeded.
int theAssertOffEvaluations = 0;

bool
assertOffCounted(bool value)
{
    ++theAssertOffEvaluations;
    return value;
}

namespace {

TEST(AssertOff, NothingIsEvaluatedUnderNDEBUG)
{
    UT_ASSERT(assertOffCounted(false));
    UT_ASSERT_MSG(assertOffCounted(false), "not checked");
    EXPECT_EQ(theAssertOffEvaluations, 0);
}

} // namespace
