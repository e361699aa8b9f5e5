/*
 * Checks UT_ValueMap, which keeps UT_Value entries by name; its typed getters succeed only when
 * the stored type matches and otherwise leave their output alone.
 */
#include "UT_ValueMap.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ValueMap, ReplaceFlagAndTypedGetters)
{
    UT_ValueMap map;
    map.set("gain", UT_Value(5), false);
    // With the last argument false an existing entry wins, so gain stays the int 5.
    map.set("gain", UT_Value(0.5f), false);
    int i = 0;
    float f = -1;
    EXPECT_TRUE(map.getInt("gain", i));
    EXPECT_EQ(i, 5);
    EXPECT_FALSE(map.getFloat("gain", f));
    EXPECT_EQ(f, -1);                   // untouched on failure

    map.set("gain", UT_Value(0.5f), true);
    i = 0;
    EXPECT_TRUE(map.getFloat("gain", f));
    EXPECT_EQ(f, 0.5f);
    EXPECT_FALSE(map.getInt("gain", i));
    EXPECT_EQ(i, 0);

    map.set("name", UT_Value("shot"), true);
    map.set("on", UT_Value(true), true);
    UT_CharString s;
    bool b = false;
    EXPECT_TRUE(map.getString("name", s));
    EXPECT_STREQ(s.buffer(), "shot");
    EXPECT_TRUE(map.getBool("on", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(map.getBool("missing", b));
    // The map does not convert: the bool is refused as a string, and s keeps its earlier text.
    EXPECT_FALSE(map.getString("on", s));
    EXPECT_STREQ(s.buffer(), "shot");

    // Copies are deep; removal and clearing.
    UT_ValueMap copy(map);
    map.remove("name");
    // Removing an absent name is allowed and changes nothing.
    map.remove("never");
    EXPECT_EQ(map.find("name"), map.end());
    EXPECT_TRUE(copy.getString("name", s));
    map.erase(map.find("gain"));
    EXPECT_FALSE(map.getFloat("gain", f));
    copy.clear();
    EXPECT_EQ(copy.begin(), copy.end());
}

TEST(ValueMap, WalksInNameOrder)
{
    UT_ValueMap map;
    // Names go in as b, a, c, so reading abc back proves sorting, not insertion order.
    for (const char *n : {"b", "a", "c"})
        map.set(n, UT_Value(1), true);
    std::string order;
    for (const auto &entry : map)
        order += entry.first.buffer();
    EXPECT_EQ(order, "abc");
}

} // namespace
