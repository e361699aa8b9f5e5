/*
 * Checks how two flags choose a list of pick modes and how a row of that list gives its token,
 * label, shape code and combination code. UTpickModeFind goes from a token to a row, and the row
 * lookups need the same pair of flags that the search had. The second test covers the token
 * tables, which convert between tokens and codes without any flags.
 */
#include "UT_PickMode.h"

#include <gtest/gtest.h>
#include <string>

TEST(UT_PickMode, Tables)
{
    // The first flag brings 2 shapes and the second 3 combinations, so both together give 2 x 3 =
    // 6 rows.
    EXPECT_EQ(UTpickModeCount(true, true), 6);
    EXPECT_EQ(UTpickModeCount(true, false), 2);
    EXPECT_EQ(UTpickModeCount(false, true), 3);
    EXPECT_EQ(UTpickModeCount(false, false), 0);

    int index = -1;
    ASSERT_TRUE(UTpickModeFind("box_min", index, true, true));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(UTpickModeShape(index, true, true), 0);
    EXPECT_EQ(UTpickModeCombination(index, true, true), 1);
    EXPECT_STREQ(UTpickModeLabel(index, true, true), "Box/Min");

    EXPECT_STREQ(UTpickModeLabel(1, false, true), "Minimum");
    // A list without shapes reports shape 2, the same code as an index out of range; a list
    // without combinations likewise reports 4.
    EXPECT_EQ(UTpickModeShape(1, false, true), 2);
    EXPECT_EQ(UTpickModeCombination(1, false, true), 1);
    EXPECT_STREQ(UTpickModeToken(0, true, false), "scrub");
    EXPECT_EQ(UTpickModeCombination(0, true, false), 4);

    // Out of range and the empty table.
    EXPECT_EQ(UTpickModeLabel(6, true, true), nullptr);
    EXPECT_EQ(UTpickModeToken(2, true, false), nullptr);
    EXPECT_EQ(UTpickModeLabel(-1, true, true), nullptr);
    EXPECT_EQ(UTpickModeShape(6, true, true), 2);
    EXPECT_EQ(UTpickModeCombination(3, false, true), 4);
    EXPECT_EQ(UTpickModeToken(0, false, false), nullptr);
    // 9 is a marker: a failed search has to leave the index as it was.
    index = 9;
    EXPECT_FALSE(UTpickModeFind("box", index, false, false));
    EXPECT_FALSE(UTpickModeFind("box_min", index, true, false));
    EXPECT_FALSE(UTpickModeFind(nullptr, index, true, true));
    EXPECT_EQ(index, 9);
}

TEST(UT_PickMode, TokenTables)
{
    int code = -1;
    EXPECT_TRUE(UTpickCombinationFromToken("custom", code));
    EXPECT_EQ(code, 3);
    code = -1;
    EXPECT_FALSE(UTpickShapeFromToken("Box", code));
    EXPECT_FALSE(UTpickShapeFromToken(nullptr, code));
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(UTpickShapeFromToken("scrub", code));
    EXPECT_EQ(code, 1);

    const char *token = "unchanged";
    EXPECT_TRUE(UTpickShapeToken(0, token));
    EXPECT_STREQ(token, "box");
    EXPECT_TRUE(UTpickCombinationToken(2, token));
    EXPECT_STREQ(token, "maximum");
    token = "unchanged";
    EXPECT_FALSE(UTpickCombinationToken(4, token));
    EXPECT_FALSE(UTpickShapeToken(2, token));
    EXPECT_STREQ(token, "unchanged");
}
