/*
 * Checks the image description and the render context as plain values: defaults, printed text,
 * sizes, comparison, merging, names and the conversion to and from plug-in records. Depths appear
 * as codes, 0 for 8 bit, 1 for 16 bit, 2 for float and 3 for unknown. The conversion tests
 * separate bad words that are replaced while the rest is taken over from those that leave the
 * description untouched. The context tests pin down an ordering that must stay usable for sorting
 * although equality allows a tolerance.
 */
#include "IM_BitDepth.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "UT_CharString.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string
printed(const IM_ImgDesc &d)
{
    UT_CharString s;
    d.print(s);
    // The buffer can be null, and building a std::string from a null pointer is undefined.
    return s.buffer() ? s.buffer() : "";
}

// The data kind is not a constructor argument, so it is set afterwards.
IM_ImgDesc
makeDesc(int w, int h, int x, int y, int depth, int channels, int kind)
{
    IM_ImgDesc d(IM_Region(w, h, x, y), depth, channels);
    d.setDataKind(kind);
    return d;
}

TEST(IMImgDesc, DefaultsAndChannels)
{
    IM_ImgDesc d;
    EXPECT_EQ(d.getBitDepth(), 3);
    EXPECT_EQ(d.getChannels(), 0);
    EXPECT_TRUE(d.getBackingColor().empty());
    EXPECT_EQ(d.getPixelAspect(), 1.0f);
    EXPECT_EQ(d.getReferenceWhite(), 0.0104524f);
    EXPECT_EQ(d.getFilmGamma(), 0.6f);
    EXPECT_EQ(d.getPremultiplied(), 1);

    IM_ImgDesc f(IM_Region(4, 4), IM_BitDepth::UINT16, 3);
    EXPECT_EQ(f.getBitsPerChannel(), 16);
    // The backing color gets one zero per channel as soon as the channel count is known.
    EXPECT_EQ(f.getBackingColor(), (std::vector<float>{0, 0, 0}));
    EXPECT_TRUE(f.isBackingBlack());

    IM_ImgDesc c(IM_Region(1, 1), IM_BitDepth::FLOAT32, 4);
    c.setBackingColor({1, 2, 3, 4});
    EXPECT_FALSE(c.isBackingBlack());
    EXPECT_EQ(c.setChannels(2), 2);
    EXPECT_EQ(c.getBackingColor(), (std::vector<float>{1, 2}));
    // Shrinking to two channels dropped the 3 for good, so growing again appends a zero instead of
    // bringing it back.
    c.setChannels(3);
    EXPECT_EQ(c.getBackingColor(), (std::vector<float>{1, 2, 0}));
    EXPECT_EQ(IM_ImgDesc(IM_Region(1, 1), 3, 1).getBitsPerChannel(), 0);
}

TEST(IMImgDesc, PrintAndSizes)
{
    struct Case { IM_ImgDesc desc; const char *text; };
    const Case cases[] = {
        {IM_ImgDesc(), "0 x 0, 0 channels, unknown, Linear data"},
        {makeDesc(720, 486, 0, 0, 0, 4, 0), "720 x 486, 4 channels, 8 bit, Linear data"},
        {makeDesc(100, 50, 10, -5, 2, 1, 1), "100 x 50@ (10, -5 ), 1 channel, Float, Log data"},
        {makeDesc(3, 2, 0, 5, 1, 2, 2), "3 x 2@ (0, 5 ), 2 channels, 16 bit, Video data"},
        {makeDesc(3, 2, 0, 0, 1, 3, 7), "3 x 2, 3 channels, 16 bit"},
    };
    // The position is printed once either coordinate is non-zero, as (0, 5) shows. One channel
    // takes the singular, and a data kind out of range, here 7, drops that part of the text.
    for (const Case &c : cases)
        EXPECT_EQ(printed(c.desc), c.text);
    // print() appends, so text already in the string stays in front.
    UT_CharString s("x: ");
    makeDesc(1, 1, 0, 0, 0, 1, 0).print(s);
    EXPECT_STREQ(s.buffer(), "x: 1 x 1, 1 channel, 8 bit, Linear data");

    EXPECT_EQ(makeDesc(2048, 1556, 0, 0, 2, 4, 0).getDataSize(), 50987008u);
    // 2^16 * 2^16 * 16 = 2^36 needs 64-bit arithmetic throughout.
    EXPECT_EQ(makeDesc(65536, 65536, 0, 0, 2, 4, 0).getDataSize(), uint64_t(1) << 36);
    EXPECT_EQ(makeDesc(-1, 10, 0, 0, 0, 1, 0).getDataSize(), 0u);
    // The true size is about 2^66. The result saturates instead of wrapping to a small number that
    // an allocation could satisfy; a negative size counts as 0.
    EXPECT_EQ(makeDesc(0x7fffffff, 0x7fffffff, 0, 0, 2, 4, 0).getDataSize(), UINT64_MAX);

    const char *kinds[] = {"linear", "log", "video", "unknown"};
    for (int k = 0; k < 4; ++k)
        EXPECT_STREQ(IM_ImgDesc::getDataKindName(k), kinds[k]);
}

TEST(IMImgDesc, EqualityAndMerge)
{
    IM_ImgDesc a = makeDesc(4, 4, 0, 0, 2, 1, 0), b = a;
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(a == b);
    // Pixel aspects compare with a tolerance: a difference of 0.000005 passes, 0.00002 does not.
    b.setPixelAspect(1.000005f);
    EXPECT_TRUE(a == b);
    b.setPixelAspect(1.00002f);
    EXPECT_FALSE(a == b);
    b = a;
    // Backing colors get no such tolerance; a difference of 0.000001 already makes the
    // descriptions unequal.
    b.setBackingColor({0.5f});
    a.setBackingColor({0.500001f});
    EXPECT_FALSE(a == b);
    b = a;
    // Any non-zero value counts as premultiplied, so 7 equals the default 1.
    b.setPremultiplied(7);
    EXPECT_TRUE(a == b);
    b.setPremultiplied(0);
    EXPECT_TRUE(a != b);

    struct Case { int self, other, want; };
    // The deeper known depth wins from either side. Unknown is not symmetric: 8 bit merged with
    // unknown turns unknown, 16 bit keeps its depth, and an unknown depth takes over the other
    // one.
    const Case cases[] = {
        {0, 1, 1}, {1, 0, 1}, {0, 3, 3}, {1, 2, 2}, {1, 3, 1}, {2, 0, 2}, {3, 0, 0}, {3, 3, 3},
    };
    for (const Case &c : cases)
    {
        IM_ImgDesc s = makeDesc(2, 2, 0, 0, c.self, 1, 0);
        s.merge(makeDesc(2, 2, 3, 1, c.other, 4, 0));
        EXPECT_EQ(s.getBitDepth(), c.want) << c.self << " + " << c.other;
        // The window becomes the box around both: x 0 to 4 and y 0 to 2, hence 5 x 3 at the
        // origin. The channel count of the other side is ignored.
        EXPECT_EQ(s.getWindow(), IM_Region(5, 3, 0, 0));
        EXPECT_EQ(s.getChannels(), 1);
    }
}

TEST(IMImgDesc, PluginRecordRoundTrip)
{
    IM_ImgDesc d = makeDesc(720, 486, -3, 7, IM_BitDepth::UINT16, 4, IM_ImgDesc::LOG);
    d.setBackingColor({0.1f, 0.2f, 0.3f, 0.4f});
    d.setPixelAspect(0.9f);
    d.setLogValues(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f);
    d.setPremultiplied(0);

    CPI_Image record;
    // The fill pattern makes it visible which words the conversion writes and which it leaves
    // alone.
    memset(&record, 0xab, sizeof record);
    ASSERT_TRUE(d.toPluginDesc(&record));
    EXPECT_EQ(record.width, 720);
    EXPECT_EQ(record.x, -3);
    EXPECT_EQ(record.y, 7);
    EXPECT_EQ(record.bitsPerChannel, 16);
    EXPECT_EQ(record.dataKind, 1);
    EXPECT_EQ(record.videoGamma, 0.6f);  // word 14, the soft clip
    EXPECT_EQ(record.backing[3], 0.4f);
    // The fifth backing word has no channel here but is still written, as zero, so no stale value
    // reaches the reader of the record.
    EXPECT_EQ(record.backing[4], 0.0f);
    EXPECT_EQ(record.rowPadding, int(0xabababab));  // not a description word

    IM_ImgDesc back;
    EXPECT_TRUE(back.fromPluginDesc(&record));
    EXPECT_TRUE(back == d);
    EXPECT_EQ(IM_ImgDesc(record), d);

    CPI_ImageDesc words;
    d.setDataKind(IM_ImgDesc::UNKNOWN_KIND);
    d.setBitDepth(IM_BitDepth::UNKNOWN);
    ASSERT_TRUE(d.toPluginDesc(&words));
    // Unknown is spelled differently per word: -1 for the data kind, 0 for the bits.
    EXPECT_EQ(words.dataKind, -1);
    EXPECT_EQ(words.bitsPerChannel, 0);
    EXPECT_FALSE(d.toPluginDesc(static_cast<CPI_ImageDesc *>(nullptr)));
    EXPECT_FALSE(d.fromPluginDesc(static_cast<const CPI_Image *>(nullptr)));
}

TEST(IMImgDesc, PluginRecordBadWords)
{
    CPI_Image record = {};
    record.width = 5;
    record.height = 6;
    record.channels = 2;
    record.bitsPerChannel = 12;
    record.dataKind = 2;
    record.premultiplied = 3;
    for (int i = 0; i < 5; ++i)
        record.backing[i] = float(i + 1);

    // An unusable depth word: depth 3, false, everything else taken over.
    IM_ImgDesc d;
    EXPECT_FALSE(d.fromPluginDesc(&record));
    EXPECT_EQ(d.getBitDepth(), IM_BitDepth::UNKNOWN);
    // The odd bit count is kept as given although the depth code falls back to unknown.
    EXPECT_EQ(d.getBitsPerChannel(), 12);
    EXPECT_EQ(d.getWindow(), IM_Region(5, 6));
    EXPECT_EQ(d.getDataKind(), 2);
    // The 3 in the record is normalized to 1 on the way in.
    EXPECT_EQ(d.getPremultiplied(), 1);
    EXPECT_EQ(d.getBackingColor(), (std::vector<float>{1, 2}));

    record.bitsPerChannel = 8;
    record.dataKind = 9;
    EXPECT_FALSE(d.fromPluginDesc(&record));
    // A data kind out of range falls back to 0, linear. The call returns false, yet the valid
    // depth beside it is taken over.
    EXPECT_EQ(d.getDataKind(), 0);
    EXPECT_EQ(d.getBitDepth(), IM_BitDepth::UINT8);

    // Zero and seven channels: five backing words, the last repeated.
    record.dataKind = 0;
    record.channels = 0;
    EXPECT_TRUE(d.fromPluginDesc(&record));
    EXPECT_EQ(d.getBackingColor(), (std::vector<float>{1, 2, 3, 4, 5}));
    record.channels = 7;
    EXPECT_TRUE(d.fromPluginDesc(&record));
    EXPECT_EQ(d.getBackingColor(), (std::vector<float>{1, 2, 3, 4, 5, 5, 5}));

    // A negative channel count is refused before it sizes anything.
    IM_ImgDesc keep = d;
    record.channels = -4;
    EXPECT_FALSE(d.fromPluginDesc(&record));
    EXPECT_EQ(d, keep);
}

TEST(IMContext, EqualityAndOrder)
{
    EXPECT_TRUE(IM_Context() == IM_Context(UT_Frame(1.0f)));
    IM_Context def;
    EXPECT_EQ(def.getQuality(), IM_Context::HIGH);
    EXPECT_EQ(def.getReferenceKind(), IM_Context::OUTPUT);
    EXPECT_TRUE(def.isHighQuality());

    // 10.000005 lies within the tolerance of 10 and 10.00002 outside it; all three are distinct
    // floats, so rounding does not decide the outcome.
    IM_Context f10(UT_Frame(10.0f)), f10b(UT_Frame(10.000005f)), f10c(UT_Frame(10.00002f));
    EXPECT_TRUE(f10 == f10b);
    EXPECT_FALSE(f10 < f10b);
    EXPECT_FALSE(f10b < f10);
    EXPECT_TRUE(f10 < f10c);
    EXPECT_FALSE(f10c < f10);

    IM_Context s1, s2;
    // Equality and order disagree on purpose here: the scales are equal within the tolerance, but
    // the order still tells them apart. Code that sorts contexts cannot take a == b to mean that
    // neither comes first.
    s2.setScale(0.999995f, 1.0f);
    EXPECT_TRUE(s1 == s2);
    EXPECT_TRUE(s2 < s1);
    EXPECT_FALSE(s1 < s2);

    IM_Context i5, im1;
    i5.setReferenceIndex(5);
    im1.setReferenceIndex(-1);
    // A negative reference index sorts behind 5, not in plain numeric order.
    EXPECT_TRUE(i5 < im1);

    // The two differ in frame and in quality; the one at frame 1 with the default high quality
    // must come first.
    IM_Context q0(UT_Frame(2.0f)), q2(UT_Frame(1.0f));
    q0.setQuality(IM_Context::LOW);
    EXPECT_TRUE(q2 < q0);

    IM_Context k0, k3;
    k0.setReferenceKind(IM_Context::INPUT);
    k3.setReferenceKind(IM_Context::NONE);
    EXPECT_TRUE(k0 < k3);
    EXPECT_TRUE(k0 != k3);
}

// Frames a tolerance apart chain (10.0 ~ 10.000006 ~ 10.000012 but
// 10.0 !~ 10.000012); the order must still be a strict weak order, so that
// incomparability is transitive.
TEST(IMContext, FramesOrderStrictWeakly)
{
    const IM_Context c[] = {IM_Context(UT_Frame(10.0f)), IM_Context(UT_Frame(10.000006f)),
                            IM_Context(UT_Frame(10.000012f))};
    // Neither before the other: this is what sorted containers treat as the same key, without
    // consulting operator==.
    auto incomparable = [](const IM_Context &a, const IM_Context &b) { return !(a < b) && !(b < a); };
    for (const IM_Context &a : c)
    {
        EXPECT_FALSE(a < a);
        for (const IM_Context &b : c)
        {
            EXPECT_FALSE(a < b && b < a);
            // All 27 triples are tried, repeats included. Comparing frames by tolerance alone
            // would fail: 10.0 and 10.000012 would each tie with the middle frame yet differ from
            // one another.
            for (const IM_Context &d : c)
            {
                if (a < b && b < d)
                {
                    EXPECT_TRUE(a < d);
                }
                if (incomparable(a, b) && incomparable(b, d))
                {
                    EXPECT_TRUE(incomparable(a, d));
                }
            }
        }
    }
    // Keeps an order that ties all frames from passing, since that would satisfy every check in
    // the loops.
    EXPECT_TRUE(c[0] < c[2]);
}

TEST(IMContext, Names)
{
    EXPECT_STREQ(IM_Context::getQualityName(1), "medium");
    // A code past the last name gives null, so callers must check before using the text.
    EXPECT_EQ(IM_Context::getQualityName(3), nullptr);
    EXPECT_STREQ(IM_Context::getReferenceKindName(2), "user_defined");
    EXPECT_EQ(IM_Context::getQualityCode("high"), 2);
    EXPECT_EQ(IM_Context::getReferenceKindCode("none"), 3);
    // Lookup is case-sensitive; an unmatched name and a null pointer both give -1.
    EXPECT_EQ(IM_Context::getReferenceKindCode("None"), -1);
    EXPECT_EQ(IM_Context::getQualityCode(nullptr), -1);
}

} // namespace
