/*
 * Checks a memory stream whose reads move a position while writes go to the end of the data.
 * Content comes from setString, setData or writes, and rewind() makes it readable again from the
 * start.
 */
#include "UT_StrStream.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

TEST(StrStream, ReadStopsAtEnd)
{
    UT_StrStream s;
    EXPECT_EQ(s.getString(), nullptr);
    ASSERT_TRUE(s.setString("abc"));
    char buf[10];
    EXPECT_EQ(s.read(buf, 10), 3);
    EXPECT_EQ(std::memcmp(buf, "abc", 3), 0);
    // Reading at the end returns 0 and is not an error, as the last check confirms.
    EXPECT_EQ(s.read(buf, 10), 0);
    s.rewind();
    EXPECT_EQ(s.read(buf, 2), 2);
    EXPECT_EQ(s.read(buf, 10), 1);
    EXPECT_EQ(buf[0], 'c');
    EXPECT_EQ(s.getError(), nullptr);
}

TEST(StrStream, WriteAppendsWhereverThePositionIs)
{
    UT_StrStream s;
    s.setString("abc");
    char c;
    ASSERT_EQ(s.read(&c, 1), 1);
    EXPECT_EQ(s.write("xy", 2), 2);
    EXPECT_STREQ(s.getString(), "abcxy");
    EXPECT_EQ(s.getSize(), 5);
    // The position moved from 1 to 3 with the write.
    char buf[8];
    EXPECT_EQ(s.read(buf, 8), 2);
    EXPECT_EQ(std::memcmp(buf, "xy", 2), 0);
}

TEST(StrStream, BinaryDataAndClear)
{
    const char data[] = {'a', '\0', 'b', '\0', 'c'};
    UT_StrStream s;
    // The size is passed because the data holds zero bytes, where a string length would stop after
    // 1.
    ASSERT_TRUE(s.setData(data, sizeof data));
    EXPECT_EQ(s.getSize(), 5);
    char buf[5];
    ASSERT_EQ(s.read(buf, 5), 5);
    EXPECT_EQ(std::memcmp(buf, data, 5), 0);
    EXPECT_EQ(s.getCharString().length(), 5);

    s.clear();
    EXPECT_EQ(s.getString(), nullptr);
    EXPECT_EQ(s.getSize(), 0);
    EXPECT_EQ(s.read(buf, 5), 0);
    // A cleared stream can be written to again.
    s << "hi";
    EXPECT_STREQ(s.getString(), "hi");
}

} // namespace
