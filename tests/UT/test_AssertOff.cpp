// The checks as a release build sees them.
#ifndef NDEBUG
#define NDEBUG
#endif
#include "UT_Assert.h"

#include <gtest/gtest.h>

namespace {

int theEvaluations = 0;

bool counted(bool value)
{
    ++theEvaluations;
    return value;
}

TEST(AssertOff, NothingIsEvaluatedUnderNDEBUG)
{
    UT_ASSERT(counted(false));
    UT_ASSERT_MSG(counted(false), "not checked");
    EXPECT_EQ(theEvaluations, 0);
}

} // namespace
