#ifndef IMRunRulesTest_h
#define IMRunRulesTest_h

// A fixture for the tests of the images' checks of the operations' base: a
// table of cases, each a change to the rules and the images checked, run
// through the base's check for whether the images pass, that the check
// does nothing itself, and the error it leaves.

#include "IMOpsTestUtil.h"

#include "IM_UnaryLines.h"

#include <cstddef>
#include <functional>

class IMRunRulesTest : public imtest::OpsTest
{
protected:
    using Rules = IM_UnaryLines::Rules;

    struct Case
    {
        const char *name;
        std::function<void(Rules &)> set;
        const IM_Img *result, *source;
        // Empty when the checks pass.
        const char *text;
    };

    // Each case's images checked under the rules as the case changes them
    // from the base.
    template <std::size_t N>
    void checkCases(const Case (&cases)[N], const Rules &base = Rules())
    {
        for (const Case &c : cases)
        {
            Rules rules = base;
            c.set(rules);
            bool done = true;
            const bool passed = IM_UnaryLines::checkRules(c.result, c.source, rules, done);
            EXPECT_EQ(passed, *c.text == '\0') << c.name;
            EXPECT_FALSE(done) << c.name;
            EXPECT_EQ(messages(), c.text) << c.name;
        }
    }
};

#endif
