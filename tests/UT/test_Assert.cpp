// The checks are compiled in here whatever the build type.
#undef NDEBUG
#include "UT_Assert.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(AssertDeathTest, FailurePrintsTheStatementAndAborts)
{
    int n = 3;
    UT_ASSERT(n == 3);
    UT_ASSERT_MSG(n > 0, "never printed");
    // The report goes to standard output; the death test reads standard error.
    EXPECT_DEATH((dup2(2, 1), UT_ASSERT_MSG(n == 4, "n is the count")),
                 "Assertion Failure in file tests/UT/test_Assert, line [0-9]+\n"
                 "\tStatement\\( n == 4 \\)\n\n\tn is the count\n");
    // Without a message the report names the enclosing function.
    EXPECT_DEATH((dup2(2, 1), UT_ASSERT(n < 0)), "Statement\\( n < 0 \\)\n\n\tTestBody\n");
}

} // namespace
