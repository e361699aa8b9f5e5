/*
 * Checks frame numbers, frame ranges and the styles in which times are shown to users, from
 * arithmetic to text and back. Frames are clamped to one million either way and compared with a
 * small tolerance, and the range tests rest on both rules. Tests of failing reads start from a
 * known value, so they can tell what a failure leaves changed. Apart from the frames style, times
 * are counted from frame 1, which is why many expected values are one more than a plain multiple.
 */
#include "OS_Stream.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"
#include "UT_StrStream.h"
#include "UT_UserTime.h"

#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>

namespace {

std::string text(const UT_CharString &s) { return s.buffer() ? s.buffer() : ""; }

// Splits a writable copy of a saved text at blanks, as the word splitter
// would for these simple forms.
struct Words
{
    // buf starts zeroed and takes at most 127 characters, so it stays terminated. strtok writes
    // into it and the words point into it, so a Words object must not be copied or moved, and its
    // words are valid only as long as it lives.
    explicit Words(const char *t)
    {
        std::strncpy(buf, t, sizeof(buf) - 1);
        for (char *p = std::strtok(buf, " "); p; p = std::strtok(nullptr, " "))
            words.push_back(p);
    }
    char buf[128] = {};
    std::vector<char *> words;
};

TEST(Frame, ClampAndTolerance)
{
    EXPECT_EQ(float(UT_Frame(2000000)), 1000000.0f);
    EXPECT_EQ(float(UT_Frame(-5000000)), -1000000.0f);
    UT_Frame f(999999.5f);
    // Results are clamped like initial values: 999999.5 + 10 and, below, 800000 * 2 both stop at
    // the upper limit.
    f += 10;
    EXPECT_EQ(float(f), 1000000.0f);
    EXPECT_EQ(float(UT_Frame(800000) * UT_Frame(2)), 1000000.0f);
    UT_Frame g(1);
    // The postfix form returns the old value 1 and leaves 2; the prefix decrement brings it back
    // to 1 before returning it.
    EXPECT_EQ(float(g++), 1.0f);
    EXPECT_EQ(float(--g), 1.0f);
    EXPECT_EQ(float(UT_Frame(5) - UT_Frame(7.5f)), -2.5f);

    // A gap of about 0.000004 counts as equal, one of 0.0001 does not.
    EXPECT_EQ(UT_Frame(1.000001f).compare(UT_Frame(1.000005f)), 0);
    EXPECT_EQ(UT_Frame(1.0f).compare(UT_Frame(1.0001f)), -1);
    EXPECT_EQ(UT_Frame(1.0001f).compare(UT_Frame(1.0f)), 1);
}

TEST(Frame, TextForms)
{
    UT_CharString s;
    UT_Frame(12.5f).toString(s);
    EXPECT_EQ(text(s), "12.50000000");

    UT_Frame f(3);
    // Valid text beyond the limit is not an error: it is read, then clamped to one million.
    EXPECT_TRUE(f.fromString("2e7"));
    EXPECT_EQ(float(f), 1000000.0f);
    // The whole text has to be one number. Trailing characters or a second number are refused, and
    // the frame keeps its earlier value.
    for (const char *bad : {"", "x", "1.5x", "1 2"})
    {
        EXPECT_FALSE(f.fromString(bad)) << bad;
        EXPECT_EQ(float(f), 1000000.0f);
    }
    EXPECT_FALSE(f.fromString(nullptr));

    UT_StrStream out;
    EXPECT_TRUE(UT_Frame(2.5f).save(out));
    // save writes the short form, where toString pads to eight decimals.
    EXPECT_STREQ(out.getString(), "2.5");
}

TEST(Frame, GridKeyIsAStrictWeakOrder)
{
    // Tolerant comparison is not transitive; keys snapped to the grid are.
    std::map<UT_Frame, int, UT_FrameLess> keys;
    keys[UT_Frame(1.0f)] = 1;
    // Snaps to the same grid point as 1.0, so it overwrites the value 1 instead of adding a key.
    keys[UT_Frame(1.000001f)] = 2;
    keys[UT_Frame(2.0f)] = 3;
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[UT_Frame(1.0f)], 2);
}

TEST(FrameRange, StartEndLengthAndContains)
{
    EXPECT_EQ(float(UTfullFrameRange.getStart()), -1000000.0f);
    // The length counts both end frames: 1000000 - (-1000000) + 1. Start plus length would be
    // 1000001, which the clamp brings back to the end checked below.
    EXPECT_EQ(UTfullFrameRange.getLength(), 2000001.0f);
    EXPECT_EQ(float(UTfullFrameRange.getEnd()), 1000000.0f);
    EXPECT_TRUE(UTfullFrameRange.isAll());
    EXPECT_FALSE(UT_FrameRange(UT_Frame(-1000000), 100.0f).isAll());

    // A frame as second argument is the last frame, a float is a length. The length is made
    // positive: 1 - 10 + 1 gives -8, stored as 8, while the start stays at 10.
    UT_FrameRange back(UT_Frame(10), UT_Frame(1));
    EXPECT_EQ(float(back.getStart()), 10.0f);
    EXPECT_EQ(back.getLength(), 8.0f);
    UT_FrameRange neg(UT_Frame(1), -5.0f);
    EXPECT_EQ(neg.getLength(), 5.0f);
    // Start 5 and last frame 1 give 1 - 5 + 1 = -3, stored as 3.
    neg.setStartEnd(neg.getLength(), neg.getStart());   // own values
    EXPECT_EQ(float(neg.getStart()), 5.0f);
    EXPECT_EQ(neg.getLength(), 3.0f);

    UT_FrameRange r(UT_Frame(1), 10.0f);
    // The end is start plus length, the first frame after the range; the last frame is one less.
    EXPECT_EQ(float(r.getEnd()), 11.0f);
    EXPECT_EQ(float(r.getLast()), 10.0f);
    // The start belongs to the range and the end does not, and both limits are tolerant: 0.999995
    // counts as 1 and is inside, 10.999995 counts as 11 and is outside.
    struct { float frame; bool in; } cases[] = {
        {1, true}, {10.5f, true}, {11, false}, {0.999995f, true},
        {0.9999f, false}, {10.9999f, true}, {10.999995f, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(r.contains(UT_Frame(c.frame)), c.in) << c.frame;

    EXPECT_TRUE(r == UT_FrameRange(UT_Frame(1.000001f), 10.000001f));
    EXPECT_FALSE(r == UT_FrameRange(UT_Frame(1), 10.0001f));
    EXPECT_FALSE(r == UT_FrameRange(UT_Frame(1.001f), 10.0f));
}

TEST(FrameRange, TextRoundTrip)
{
    UT_FrameRange r(UT_Frame(1), 10.0f);
    UT_CharString s;
    r.toString(s);
    // The second number is the length, not the end.
    EXPECT_EQ(text(s), "{1.00000000} 10.00000000");
    s = "";
    UT_FrameRange(UT_Frame(1), 100.0f).toString(s);
    EXPECT_EQ(text(s), "{1.00000000} 100.00000000");

    // Written without braces, because this Words splits at blanks and would leave them in the
    // number.
    Words w("1.00000000 10.00000000");
    UT_FrameRange back;
    EXPECT_TRUE(back.fromStrings(w.words));
    EXPECT_TRUE(back == r);

    UT_FrameRange kept(UT_Frame(4), 2.0f);
    Words one("5");
    EXPECT_FALSE(kept.fromStrings(one.words));
    Words badStart("x 3");
    EXPECT_FALSE(kept.fromStrings(badStart.words));
    // Neither failure has touched the range: one word is too few, and a bad start stops the read
    // before the length is stored.
    EXPECT_TRUE(kept == UT_FrameRange(UT_Frame(4), 2.0f));
    Words badLength("7 y");
    EXPECT_FALSE(kept.fromStrings(badLength.words));
    EXPECT_EQ(float(kept.getStart()), 7.0f);     // the start was read
    Words negative("7 -3");
    // The constructor turns a negative length positive; reading does not.
    EXPECT_TRUE(kept.fromStrings(negative.words));
    EXPECT_EQ(kept.getLength(), -3.0f);          // stored as read
}

// Leaves the default rates of 24 frames per second and 16 per foot in place; the expected values
// in the tables below rest on them.
UT_UserTime styled(const char *token)
{
    UT_UserTime t;
    EXPECT_TRUE(t.setStyle(token));
    return t;
}

TEST(UserTime, FormatTable)
{
    // The frames style rounds halves upwards, so 2.5 gives 3 and -2.5 gives -2. The others work on
    // frame - 1. Frame 0 is -1/24 second, "-0.04". Frame 25 in edge code is 24 = 1 * 16 + 8,
    // "01:08". Frame 1462 in timecode is 1461 = 60 * 24 + 21, one minute and 21 frames,
    // "01:00:21". Minutes and hours are written once the time reaches them.
    struct { const char *style; float frame; const char *want; } cases[] = {
        {"frames", 2.5f, "3"},        {"frames", 2.4f, "2"},
        {"frames", -2.5f, "-2"},      {"frames", 0, "0"},
        {"seconds", 25, "1.00"},      {"seconds", 0, "-0.04"},
        {"seconds", 13, "0.50"},
        {"edgecode", 1, "00:00"},     {"edgecode", 25, "01:08"},
        {"edgecode", 0, "-00:01"},    {"edgecode", 1601, "100:00"},
        {"timecode", 1, "00:00"},     {"timecode", 25, "01:00"},
        {"timecode", 1441, "01:00:00"}, {"timecode", 86401, "01:00:00:00"},
        {"timecode", 0, "-00:01"},    {"timecode", 1462, "01:00:21"},
        {"timecode", 86426, "01:00:01:01"},
    };
    for (const auto &c : cases)
    {
        // The leading x shows that format appends to what the string already holds.
        UT_CharString s("x");
        styled(c.style).format(UT_Frame(c.frame), s);
        EXPECT_EQ(text(s), std::string("x") + c.want) << c.style << " " << c.frame;
    }
    UT_CharString s;
    // Without settings the frame is written in the frames style, 7.6 rounded to 8.
    UT_UserTime::formatFrame(nullptr, UT_Frame(7.6f), s);
    EXPECT_EQ(text(s), "8");
    UT_UserTime tc = styled("timecode");
    s = "";
    UT_UserTime::formatFrame(&tc, UT_Frame(25), s);
    EXPECT_EQ(text(s), "01:00");
}

TEST(UserTime, ParseTable)
{
    // Reading adds the 1 back: "-0.5" seconds is -12 + 1 = -11, and edge code "5" is frame 6. The
    // sign covers the whole time, so "-01:00" is -24 + 1 = -23. Timecode parts are whole numbers;
    // a blank may stand before a number but not after it. Times beyond the limit are clamped.
    struct { const char *style; const char *text; bool ok; float frame; } cases[] = {
        {"frames", "12.5", true, 12.5f},       {"frames", "3e9", true, 1000000},
        {"frames", "12a", false, 0},           {"frames", "", false, 0},
        {"seconds", "1", true, 25},            {"seconds", "-0.5", true, -11},
        {"edgecode", "01:08", true, 25},       {"edgecode", "-00:01", true, 0},
        {"edgecode", "9:99:01:08", true, 25},  // parts further left ignored
        {"edgecode", "5", true, 6},
        {"timecode", "01:00:00:00", true, 86401}, {"timecode", "-01:00", true, -23},
        {"timecode", "1:0:0", true, 1441},     {"timecode", " 01: 02", true, 27},
        {"timecode", "01:x", false, 0},        {"timecode", "x:01", false, 0},
        {"timecode", "", false, 0},            {"timecode", "-", false, 0},
        {"timecode", "1.5", false, 0},         {"timecode", "01 :00", false, 0},
        {"timecode", "99999:00:00:00", true, 1000000},
    };
    for (const auto &c : cases)
    {
        // No row expects -7, so a failed parse that wrote to the frame would show.
        UT_Frame f(-7);
        EXPECT_EQ(styled(c.style).parse(c.text, f), c.ok) << c.style << " " << c.text;
        EXPECT_FLOAT_EQ(float(f), c.ok ? c.frame : -7.0f) << c.style << " " << c.text;
    }
    UT_Frame f(-7);
    EXPECT_FALSE(styled("timecode").parse(nullptr, f));
    EXPECT_FALSE(styled("frames").parse(nullptr, f));
}

TEST(UserTime, FormatParseRoundTrip)
{
    // Seconds cannot take part, because two decimals do not hold a frame exactly: frame 2 is
    // written "0.04", which reads back as 1.96. The frames are whole numbers because the frames
    // style rounds.
    for (const char *style : {"frames", "edgecode", "timecode"})
        for (float frame : {1.0f, 2.0f, 24.0f, 25.0f, 1441.0f, 86401.0f, -100.0f, 123457.0f})
        {
            UT_UserTime t = styled(style);
            UT_CharString s;
            t.format(UT_Frame(frame), s);
            UT_Frame back;
            ASSERT_TRUE(t.parse(s.buffer(), back)) << style << " " << s.buffer();
            EXPECT_EQ(float(back), frame) << style << " " << s.buffer();
        }
}

TEST(UserTime, StylesAndSavedSettings)
{
    UT_UserTime t;
    EXPECT_EQ(t.getStyle(), UT_UserTime::FRAMES);
    EXPECT_STREQ(t.getStyleToken(), "frames");
    EXPECT_STREQ(UT_UserTime::styleLabel(UT_UserTime::EDGECODE), "Edge Code");
    EXPECT_STREQ(UT_UserTime::styleToken(UT_UserTime::TIMECODE), "timecode");
    EXPECT_EQ(UT_UserTime::styleToken(4), nullptr);
    EXPECT_EQ(UT_UserTime::styleLabel(-1), nullptr);
    EXPECT_FALSE(t.setStyle("Frames"));       // case counts
    EXPECT_FALSE(t.setStyle(nullptr));

    UT_CharString s;
    t.toString(s);
    EXPECT_EQ(text(s), "frames fps 24 fpf 16");

    Words w("seconds fps 25");
    // Settings follow the style as pairs of name and value. One that is not named keeps its value,
    // here the 16 frames per foot.
    EXPECT_TRUE(t.fromStrings(w.words));
    EXPECT_STREQ(t.getStyleLabel(), "Seconds");
    EXPECT_EQ(t.getFramesPerSecond(), 25.0f);
    EXPECT_EQ(t.getFramesPerFoot(), 16.0f);

    UT_UserTime before = t;
    Words bad("Timecode fps 30");
    // The style is read first, so an unknown one ends the read before the rate 30 is stored.
    EXPECT_FALSE(t.fromStrings(bad.words));
    EXPECT_TRUE(t == before);
    EXPECT_FALSE(t.fromStrings({}));

    // The unknown name is passed over together with its value. Reading goes on to fpf, whose bad
    // value ends it before fps 30.
    Words badRate("edgecode other 1 fpf x fps 30");
    EXPECT_FALSE(t.fromStrings(badRate.words));
    EXPECT_EQ(t.getStyle(), UT_UserTime::EDGECODE);   // the style stays set
    EXPECT_EQ(t.getFramesPerSecond(), 25.0f);         // reading stopped
    EXPECT_TRUE(t != before);

    // A name at the end without a value is ignored and the read still succeeds, so fps stays at
    // the 25 set earlier.
    Words lone("timecode fpf 20 fps");
    EXPECT_TRUE(t.fromStrings(lone.words));
    EXPECT_EQ(t.getFramesPerFoot(), 20.0f);
    s = "";
    t.toString(s);
    EXPECT_EQ(text(s), "timecode fps 25 fpf 20");
    Words back(s.buffer());
    UT_UserTime copy;
    EXPECT_TRUE(copy.fromStrings(back.words));
    EXPECT_TRUE(copy == t);
}

TEST(UserTime, TickSpacing)
{
    // The raw step is (end - start) / divisions. In the frames style 9.4 becomes 10, 700 becomes
    // 1000 and 0.3 becomes 1. Timecode and edge code choose steps that suit their rate, so a raw 5
    // at 24 fps becomes 12. The limits then move to the nearest step, counted from 0 for frames
    // and from 1 for the others: 51 lies 50 past frame 1, the nearest multiple of 12 is 48, and
    // the end becomes 49.
    struct
    {
        const char *style;
        const char *rates;
        float start, end;
        int divisions;
        float step, snappedStart, snappedEnd;
    } cases[] = {
        {"frames", "", 0, 100, 10, 10, 0, 100},
        {"frames", "", 3, 97, 10, 10, 0, 100},
        {"frames", "", 0, 100, 0, 100, 0, 100},          // 0 divisions count 1
        {"frames", "", 0, 7000, 10, 1000, 0, 7000},
        {"frames", "", 0, 3, 10, 1, 0, 3},
        {"seconds", "", 1, 101, 10, 10, 1, 101},
        {"timecode", "", 1, 51, 10, 12, 1, 49},          // raw 5 at 24 fps
        {"timecode", "", 1, 16, 10, 2, 1, 17},           // raw 1.5
        {"timecode", "fps 25", 1, 71, 10, 10, 1, 71},    // odd, fives: 7 -> 10
        {"timecode", "fps 25", 1, 41, 10, 5, 1, 41},
        {"timecode", "fps 30", 1, 71, 10, 10, 1, 71},    // decimal rule
        {"timecode", "fps 7", 1, 101, 10, 14, 1, 99},    // 7 * ceil(10 / 7)
        {"edgecode", "", 1, 101, 10, 16, 1, 97},         // 16 per foot: h = 8
        {"timecode", "fps 0", 1, 101, 10, 10, 1, 101},   // r 0: decimal rule
    };
    for (const auto &c : cases)
    {
        UT_UserTime t;
        std::string saved = std::string(c.style) + " " + c.rates;
        // A row without rates leaves a trailing blank, which strtok drops, and the default rates
        // apply.
        Words w(saved.c_str());
        ASSERT_TRUE(t.fromStrings(w.words)) << saved;
        UT_Frame start(c.start), end(c.end), step;
        // start and end carry the range in and are overwritten with the snapped limits, so they
        // are made afresh for each row; step receives the result.
        t.getTickSpacing(start, end, step, c.divisions);
        EXPECT_FLOAT_EQ(float(step), c.step) << saved << " " << c.start;
        EXPECT_FLOAT_EQ(float(start), c.snappedStart) << saved << " " << c.start;
        EXPECT_FLOAT_EQ(float(end), c.snappedEnd) << saved << " " << c.start;
    }

    // A rate below zero gives no step of its own: one frame is used.
    UT_UserTime neg;
    Words w("timecode fps -24");
    // Reading accepts the negative rate; the case is dealt with when the spacing is worked out.
    ASSERT_TRUE(neg.fromStrings(w.words));
    UT_Frame start(1), end(51), step;
    neg.getTickSpacing(start, end, step, 10);
    EXPECT_EQ(float(step), 1.0f);
    EXPECT_EQ(float(end), 51.0f);
}

} // namespace
