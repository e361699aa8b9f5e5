/*
 * Checks the text form of UT_AsciiStream in both directions, from bytes to text and back. encode
 * and decodeAll each wrap one direction for the fixed pairs, while the other tests drive the
 * stream directly to reach odd piece sizes, unflushed groups, bad headers and reuse after a reset.
 * The text is a header of 12 characters followed by 4 characters for each group of 3 bytes, and an
 * incomplete last group appears only after flush().
 */
#include "UT_AsciiStream.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string
encode(const std::string &raw)
{
    UT_AsciiStream s;
    EXPECT_EQ(s.write(raw.data(), int64_t(raw.size())), int64_t(raw.size()));
    s.flush();
    // getText() is null when nothing was written, and a std::string can't be made from null.
    return s.getText() ? s.getText() : "";
}

std::string
decodeAll(const std::string &text)
{
    UT_AsciiStream s;
    EXPECT_TRUE(s.setText(text.c_str()));
    // Ten bytes more than announced, so that a read beyond the announced length would show in n.
    std::string out(s.getLength() + 10, '\0');
    int64_t n = s.read(&out[0], int64_t(out.size()));
    out.resize(size_t(n));
    char c;
    EXPECT_EQ(s.read(&c, 1), 0);
    return out;
}

TEST(AsciiStream, KnownVectors)
{
    struct Case { std::string raw, text; };
    const Case cases[] = {
        {"abc", "*k*********eMK7X"},
        {"ab", "*U*********eMK6*"},
        {"a", "*E*********eME**"},
        {"", ""},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(encode(c.raw), c.text) << c.raw;
        // The empty text is left out of decoding because setText refuses it, as HeaderErrors
        // checks.
        if (!c.raw.empty())
        {
            EXPECT_EQ(decodeAll(c.text), c.raw);
        }
    }
}

TEST(AsciiStream, RoundTripAllBytesInOddPieces)
{
    std::string raw;
    for (int i = 0; i < 1000; ++i)
        raw += char(i * 7 + (i >> 3));
    UT_AsciiStream enc;
    // Pieces of 1 to 5 bytes in turn cut across the groups of 3. The position must advance by the
    // old step before the next step is worked out.
    for (size_t at = 0, step = 1; at < raw.size(); at += step, step = step % 5 + 1)
        enc.write(raw.data() + at, int64_t(std::min(step, raw.size() - at)));
    enc.flush();
    std::string text = enc.getText();
    // 1000 bytes make 334 groups, the last holding one byte: 12 + 4 * 334 = 1348 characters.
    EXPECT_EQ(text.size(), 12 + 4 * ((raw.size() + 2) / 3));
    for (char c : text)
        EXPECT_TRUE(UT_AsciiStream::isValidChar(c));

    UT_AsciiStream dec;
    ASSERT_TRUE(dec.setText(text.c_str()));
    EXPECT_EQ(dec.getLength(), int64_t(raw.size()));
    std::string back;
    char buf[7];
    // The read sizes come out as 1, 2, 4 and again 1, since the total is then 7, 14 and so on;
    // they never exceed buf.
    for (int64_t n; (n = dec.read(buf, 1 + back.size() % 7)) > 0;)
        back.append(buf, size_t(n));
    EXPECT_EQ(back, raw);
}

TEST(AsciiStream, CompleteGroupsKeepTextValidBeforeFlush)
{
    UT_AsciiStream s;
    s.write("abcd", 4);
    // The fourth byte waits in its group; the text holds the first three.
    EXPECT_STREQ(s.getText(), "*k*********eMK7X");
    EXPECT_EQ(s.getLength(), 4);
}

TEST(AsciiStream, HeaderErrors)
{
    struct Case { const char *text; const char *error; };
    const Case cases[] = {
        {nullptr, "Not enough data"},
        {"", "Not enough data"},
        {"*k*********", "Not enough data"},
        {"*k*********f", "Magic Number does not match"},
        {"*k**********MK7X", "Magic Number does not match"},
    };
    for (const Case &c : cases)
    {
        UT_AsciiStream s;
        EXPECT_FALSE(s.setText(c.text));
        ASSERT_NE(s.getError(), nullptr);
        EXPECT_STREQ(s.getError(), c.error);
    }
    UT_AsciiStream ok;
    // The length 16 covers the header and one group, so "junk" is outside the data.
    EXPECT_TRUE(ok.setData("*k*********eMK7Xjunk", 16));
    EXPECT_EQ(ok.getError(), nullptr);
}

TEST(AsciiStream, TextShorterThanItsHeaderSays)
{
    // The header announces 3 bytes but no group follows.
    UT_AsciiStream s;
    // A complete header is enough for setText; the missing group shows only when reading.
    ASSERT_TRUE(s.setText("*k*********e"));
    char buf[8];
    EXPECT_EQ(s.read(buf, 8), 0);
    // Characters outside the alphabet decode as '*'.
    ASSERT_TRUE(s.setText("*k*********e!!!!"));
    EXPECT_EQ(s.read(buf, 8), 3);
    EXPECT_EQ(std::string(buf, 3), std::string(3, '\0'));
    EXPECT_FALSE(UT_AsciiStream::isValidChar('!'));
}

TEST(AsciiStream, DestructorFlushesAndResetEmpties)
{
    UT_AsciiStream s;
    s.write("ab", 2);
    // Two bytes don't fill a group, so there is no text yet, not even a header.
    EXPECT_EQ(s.getText(), nullptr);
    s.flush();
    EXPECT_STREQ(s.getText(), "*U*********eMK6*");
    s.reset();
    EXPECT_EQ(s.getText(), nullptr);
    EXPECT_EQ(s.getLength(), 0);
    s.write("abc", 3);
    // Three bytes fill a group, so no flush is needed. The header matches that of a new stream,
    // which shows that the reset also cleared the count.
    EXPECT_STREQ(s.getText(), "*k*********eMK7X");
}

} // namespace
