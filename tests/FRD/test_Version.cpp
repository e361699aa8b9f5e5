/*
 * Checks how FRD_Version compares versions and reads them from text, how the FRDparse functions
 * take a day, month and year out of a text date, and how a generated file header carries the
 * program's version. Empty and null text are among the cases and give fixed values. The last test
 * joins the parts: it writes a header, checks its layout, then parses it and looks at what reaches
 * the node reader.
 */
#include "FRD_TestReaders.h"

#include "FRD_Version.h"
#include "UT_CharString.h"
#include "UT_FileHeader.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(FRDVersion, Ordering)
{
    // Major outweighs minor and minor outweighs the date: 1.9 of 2009 is below 2.2 of 2002, and
    // 2.3 of 1990 is above it.
    const FRD_Version v(2, 2, 2002, 5, 1);
    EXPECT_FALSE(v < v);
    EXPECT_TRUE(v < FRD_Version(2, 2, 2002, 5, 2));
    EXPECT_FALSE(FRD_Version(2, 2, 2002, 5, 2) < v);
    EXPECT_TRUE(FRD_Version(1, 9, 2009, 12, 31) < v);
    EXPECT_TRUE(v < FRD_Version(2, 3, 1990, 1, 1));
    EXPECT_TRUE(FRD_Version(0, 0, 2001, 0, 0) < v);
    // Fields compare as unsigned numbers.
    EXPECT_TRUE(v < FRD_Version(-1, 0, 0, 0, 0));

    // Inequality ignores the date, unlike <: two 2.2 versions of different years are not unequal,
    // yet one is below the other.
    EXPECT_FALSE(v != FRD_Version(2, 2, 1999, 1, 1));
    EXPECT_TRUE(v != FRD_Version(2, 1, 2002, 5, 1));

    const FRD_Version &current = FRD_Version::getCurrent();
    EXPECT_EQ(current.getMajor(), 2);
    EXPECT_EQ(current.getMinor(), 2);
    EXPECT_EQ(current.getYear(), 2002u);
    EXPECT_EQ(current.getMonth(), 5u);
    EXPECT_EQ(current.getDay(), 1u);
    EXPECT_EQ(&current, &FRD_Version::getCurrent());
}

TEST(FRDVersion, FromNumberText)
{
    struct Case
    {
        const char *text;
        int major, minor;
    };
    // The parts around the dot are judged apart, and one with a stray letter gives 0: x2.5 reads
    // as 0.5, and 3.1x as 3.0.
    const Case cases[] = {
        {"2.2", 2, 2}, {"2", 2, 0},   {"abc", 0, 0}, {"x2.5", 0, 5}, {"1.0", 1, 0},
        {"3.1x", 3, 0}, {"10.25", 10, 25}, {"", 0, 0}, {nullptr, 0, 0},
    };
    for (const Case &c : cases)
    {
        const FRD_Version v(c.text, 2002, 5, 1);
        EXPECT_EQ(v.getMajor(), c.major) << (c.text ? c.text : "null");
        EXPECT_EQ(v.getMinor(), c.minor) << (c.text ? c.text : "null");
        EXPECT_EQ(v.getYear(), 2002u);
    }
}

TEST(FRDVersion, DateParts)
{
    struct Case
    {
        const char *text;
        int day, month, year;
    };
    // An unreadable day or month gives 99, an unreadable year 10000. Columns count: in 1-May-2002
    // the text from the eighth character on is just 002, hence the year 2.
    const Case cases[] = {
        {"01-May-2002", 1, 5, 2002},
        {"01-MAY-2002", 1, 5, 2002},
        {"31-dec-1999", 31, 12, 1999},
        {"1-May-02", 99, 99, 10000},
        {"1-May-2002", 1, 99, 2},
        {"xx-Jan-1970", 99, 1, 1970},
        {"01-Jan-19x0", 1, 1, 10000},
        {"", 99, 99, 10000},
        {nullptr, 99, 99, 10000},
    };
    for (const Case &c : cases)
    {
        const char *name = c.text ? c.text : "null";
        EXPECT_EQ(FRDparseDay(c.text), c.day) << name;
        EXPECT_EQ(FRDparseMonth(c.text), c.month) << name;
        EXPECT_EQ(FRDparseYear(c.text), c.year) << name;
    }
}

// The header is three parts; its version statement reads back as the
// program's own version.
TEST(FRDFileHeader, FormAndReadBack)
{
    UT_CharString header("old contents");
    UTmakeFileHeader("User Interface Preferences for Vonk", header);
    const std::string text = header.buffer();

    const std::string first =
        "// User Interface Preferences for Vonk 2.2 01-May-2002"
        "(Linux 2.4.5-pre3) by Tarnwick\n";
    // Matching at position 0 shows that the old contents were replaced, not appended to.
    ASSERT_EQ(text.compare(0, first.size(), first), 0) << text;
    const std::string rest = text.substr(first.size());
    EXPECT_EQ(rest.compare(0, 9, "// Saved "), 0) << rest;
    const size_t end = rest.find("\n\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_NE(rest.substr(0, end).find(" by "), std::string::npos);
    EXPECT_EQ(rest.substr(end), "\n\nversion 2.2 \"01-May-2002\";\n\n");

    frdtest::Log log;
    frdtest::NodeLog node(log);
    const frdtest::Result r = frdtest::parse(text, &node, nullptr, nullptr);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.errors.empty());
    // Exactly one entry: the comment lines leave no trace in the log, and 01-May-2002 arrives as
    // 2002-5-1.
    EXPECT_EQ(log, (frdtest::Log{"node checkVersion 2.2 2002-5-1"}));

    // A line break in the title cannot start a statement.
    UTmakeFileHeader("Title\nversion 9.9;", header);
    EXPECT_EQ(std::string(header.buffer()).find("\nversion 9.9"),
              std::string::npos);
}

} // namespace
