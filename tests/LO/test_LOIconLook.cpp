#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Icon looks drawn into a back buffer and read back: the picture of the
// state, half-toned when disabled, centred in the interior; reloading on
// the description's notice; iconed looks placing their label and the icon
// in what is left.

#include "LO_Attributes.h"
#include "LO_Icon.h"
#include "LO_IconDescription.h"
#include "LO_IconNotify.h"
#include "LO_IconedLook.h"
#include "LO_LookRecorder.h"
#include "LO_TestSupport.h"
#include "RE_Icon.h"
#include "RE_Render.h"

#include <unistd.h>
#include <vector>

namespace {

typedef LO_IconDescription D;

constexpr UT_Color theMagenta = UT_Color(UT_Color::RGB, 1, 0, 1);

// The box of the pixels of one value; empty (-1) when there is none.
struct Box
{
    int left = -1, top = -1, right = -1, bottom = -1, count = 0;
};

class LOIconLook : public LO_DrawFixture
{
protected:
    void SetUp() override
    {
        LO_DrawFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(RE_Icon::start());
        // Solid pictures: red 10 x 6, green 15 x 15, blue 25 x 25.
        registerPicture("lo_look_red.pic", 10, 6, 255, 0, 0);
        registerPicture("lo_look_green.pic", 15, 15, 0, 255, 0);
        registerPicture("lo_look_blue.pic", 25, 25, 0, 0, 255);
        red = pixelOf(UT_Color(UT_Color::RGB, 1, 0, 0));
        green = pixelOf(UT_Color(UT_Color::RGB, 0, 1, 0));
        blue = pixelOf(UT_Color(UT_Color::RGB, 0, 0, 1));
        attributes.setForeground(UT_Color(UT_Color::RGB, 0, 0, 0));
        attributes.setBackground(UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f));
        attributes.setBevelColor(UT_Color(UT_Color::RGB, 0.8f, 0.8f, 0.8f));
        attributes.setBevelType(0);
    }
    void TearDown() override
    {
        RE_Icon::stop();
        LO_DrawFixture::TearDown();
    }
    void registerPicture(const char *name, int w, int h, unsigned char cr, unsigned char cg,
                         unsigned char cb)
    {
        std::vector<unsigned char> rgb;
        for (int i = 0; i < w * h; ++i)
            rgb.insert(rgb.end(), {cr, cg, cb});
        ASSERT_TRUE(RE_Icon::registerIcon(name, theMagenta, rgb.data(), w, h));
    }
    static RE_Icon *picture(const char *name) { return RE_Icon::getIcon(name, theMagenta); }

    std::vector<unsigned long> drawn(LO_Look &look, int x, int y, int w, int h)
    {
        beginWhite();
        look.draw(r, x, y, w, h, nullptr);
        return endAndRead();
    }
    static Box box(const std::vector<unsigned long> &pixels, unsigned long value)
    {
        Box b;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (at(pixels, x, y) == value)
                {
                    if (b.count++ == 0)
                    {
                        b.left = b.right = x;
                        b.top = b.bottom = y;
                    }
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }

    LO_Attributes attributes;
    unsigned long red = 0, green = 0, blue = 0;
};

} // namespace

// A set with only a Normal picture shows it in every state; disabled it is
// drawn through the half-tone mask: every second pixel, alternating by row.
TEST_F(LOIconLook, NormalOnlyInEveryState)
{
    D d;
    d.setIcons("lo_look_red.pic", nullptr, nullptr, nullptr, nullptr, nullptr, theMagenta);
    LO_Icon look(&d, &attributes, 0x01);
    for (int bits = 0; bits < 8; ++bits)
    {
        look.setEnabled(bits & 1);
        look.setSelected(bits & 2);
        look.setLocated(bits & 4);
        EXPECT_EQ(look.chooseIcon(), picture("lo_look_red.pic")) << bits;
    }

    look.setState(true, false, false, false, false, false);
    Box full = box(drawn(look, 10, 10, 20, 10), red);
    EXPECT_EQ(full.left, 15);
    EXPECT_EQ(full.top, 12);
    EXPECT_EQ(full.right, 24);
    EXPECT_EQ(full.bottom, 17);
    EXPECT_EQ(full.count, 60);

    look.setState(false, false, true, false, false, false);
    std::vector<unsigned long> p = drawn(look, 10, 10, 20, 10);
    EXPECT_EQ(box(p, red).count, 30);
    const unsigned long background = at(p, 11, 11);
    for (int y = 12; y <= 17; ++y)
        for (int x = 15; x <= 24; ++x)
        {
            bool on = at(p, x, y) == red;
            EXPECT_TRUE(on || at(p, x, y) == background) << x << "," << y;
            // A checkerboard: each pixel differs from its left and upper
            // neighbours.
            EXPECT_TRUE(x == 15 || on != (at(p, x - 1, y) == red)) << x << "," << y;
            EXPECT_TRUE(y == 12 || on != (at(p, x, y - 1) == red)) << x << "," << y;
        }
}

// Without any picture the look draws its background and bevel and measures
// its borders; a rectangle without area draws nothing at all.
TEST_F(LOIconLook, NoPictureAndNoArea)
{
    attributes.setBevelType(9);
    D empty;
    empty.setIcons("", "", "", "", "", "", theMagenta);
    LO_Icon look(&empty, &attributes, 0x03);
    LO_Icon none(nullptr, &attributes, 0x03);
    LO_Look plain(&attributes, 0x03);
    for (LO_Icon *icon : {&look, &none})
    {
        int w = -1, h = -1;
        icon->getNaturalSize(w, h);
        EXPECT_EQ(w, 4 + 2);
        EXPECT_EQ(h, 3 + 3);
        EXPECT_TRUE(drawn(*icon, 4, 4, 30, 20) == drawn(plain, 4, 4, 30, 20));
    }

    D d;
    d.setIcons("lo_look_red.pic", nullptr, nullptr, nullptr, nullptr, nullptr, theMagenta);
    LO_Icon icon(&d, &attributes, 0x03);
    for (auto size : {std::pair<int, int>(0, 5), {5, 0}, {-3, 10}})
    {
        std::vector<unsigned long> p = drawn(icon, 5, 5, size.first, size.second);
        EXPECT_EQ(box(p, white).count, W * H) << size.first << "x" << size.second;
    }
}

// The picture is centred with halves truncated toward zero: 15 in 20 sits 2
// pixels in, 25 in 20 at -2; the interior starts inside the borders. The
// natural size is the largest picture's plus the borders.
TEST_F(LOIconLook, Centring)
{
    struct Case
    {
        const char *picture;
        int bevelType;
        int x, y, w, h;
        int left, top;
    };
    const Case cases[] = {
        {"lo_look_green.pic", 0, 10, 10, 20, 20, 12, 12},
        {"lo_look_blue.pic", 0, 10, 10, 20, 20, 8, 8},
        {"lo_look_green.pic", 9, 6, 6, 26, 26, 6 + 4 + 2, 6 + 3 + 2},
        // -1 / 2 is 0, not -1.
        {"lo_look_green.pic", 0, 10, 10, 20, 14, 12, 10},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.picture);
        attributes.setBevelType(c.bevelType);
        D d;
        d.setIcons(c.picture, nullptr, nullptr, nullptr, nullptr, nullptr, theMagenta);
        LO_Icon look(&d, &attributes, 0x01);
        unsigned long value = c.picture[8] == 'g' ? green : blue;
        int size = c.picture[8] == 'g' ? 15 : 25;
        Box b = box(drawn(look, c.x, c.y, c.w, c.h), value);
        EXPECT_EQ(b.left, c.left);
        EXPECT_EQ(b.top, c.top);
        EXPECT_EQ(b.right, c.left + size - 1);
    }

    attributes.setBevelType(9);
    D d;
    d.setIcons("lo_look_red.pic", nullptr, nullptr, "lo_look_green.pic", nullptr, nullptr,
               theMagenta);
    LO_Icon look(&d, &attributes, 0x03);
    int w, h;
    look.getNaturalSize(w, h);
    EXPECT_EQ(w, 15 + 6);
    EXPECT_EQ(h, 15 + 6);
}

// The description's notice reloads the pictures on a later turn of the
// queue; a look deleted before the notice arrives is simply gone.
TEST_F(LOIconLook, ReloadOnNotice)
{
    D d;
    d.setIcons("lo_look_red.pic", nullptr, nullptr, nullptr, nullptr, nullptr, theMagenta);
    LO_Icon look(&d, &attributes, 0x01);
    auto *gone = new LO_Icon(&d, &attributes, 0x01);
    EXPECT_EQ(d.getNumListeners(), 2);

    d.setIcons("lo_look_green.pic", nullptr, nullptr, nullptr, nullptr, nullptr, theMagenta);
    delete gone;
    EXPECT_EQ(d.getNumListeners(), 1);
    EXPECT_EQ(look.getIcon(D::NORMAL), picture("lo_look_red.pic"));
    EXPECT_EQ(box(drawn(look, 10, 10, 20, 20), red).count, 60);
    pump();
    EXPECT_EQ(look.getIcon(D::NORMAL), picture("lo_look_green.pic"));
    EXPECT_EQ(box(drawn(look, 10, 10, 20, 20), green).count, 225);

    // Other reasons change nothing.
    d.setIcons("lo_look_red.pic", nullptr, nullptr, nullptr, nullptr, nullptr, theMagenta);
    LO_IconNotify other(d.getAddress(), 1);
    EXPECT_EQ(look.handleMessage(&other), nullptr);
    EXPECT_EQ(look.getIcon(D::NORMAL), picture("lo_look_green.pic"));
    pump();
    EXPECT_EQ(look.getIcon(D::NORMAL), picture("lo_look_red.pic"));
}

// The label box and the icon for each placement, in the interior (5, 5, 38,
// 30) of a look whose icon part measures 12 by 8 (a 10 by 6 picture inside
// borders of 1); the icon part is inset by the borders once more.
TEST_F(LOIconLook, IconedPlacements)
{
    attributes.setBevelType(1);
    D d;
    d.setIcons("lo_look_red.pic", nullptr, nullptr, nullptr, nullptr, nullptr, theMagenta);
    struct Case
    {
        int placement;
        bool fixed;          // a label size of 12 by 10, else the label's own 9 by 7
        int lx, ly, lw, lh;  // the label box
        int icx, icy;        // the picture's top-left pixel
        int width, height;   // the natural size
    };
    const Case cases[] = {
        {0, false, 5, 5, 30, 30, 34, 17, 21, 8},
        {2, false, 13, 5, 30, 30, 4, 17, 21, 8},
        {3, false, 5, 13, 38, 22, 19, 6, 12, 15},
        {0, true, 5, 15, 12, 10, 25, 17, 24, 10},
        {2, true, 31, 15, 12, 10, 13, 17, 24, 10},
        {3, true, 5, 13, 12, 10, 19, 12, 12, 18},
        {4, true, 18, 13, 12, 10, 19, 12, 12, 18},
        {5, true, 31, 13, 12, 10, 19, 12, 12, 18},
        {6, true, 5, 5, 12, 10, 19, 22, 12, 18},
        {7, true, 18, 5, 12, 10, 19, 22, 12, 18},
        {8, true, 18, 5, 12, 10, 19, 22, 12, 18},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.placement << (c.fixed ? " fixed" : ""));
        LO_LookRecord record;
        LO_IconedLook look(&d, new LO_LookRecorder(record, 9, 7), &attributes, c.placement,
                           0x03);
        if (c.fixed)
            look.setLabelSize(12, 10);
        int w, h;
        look.getNaturalSize(w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);

        look.setState(false, false, true, false, false, true);
        std::vector<unsigned long> p = drawn(look, 4, 4, 40, 32);
        EXPECT_EQ(record.draws, 1);
        EXPECT_EQ(record.x, c.lx);
        EXPECT_EQ(record.y, c.ly);
        EXPECT_EQ(record.width, c.lw);
        EXPECT_EQ(record.height, c.lh);
        EXPECT_EQ(record.state, LO_Look::SELECTED | LO_Look::PRESS_SENSITIVE);
        EXPECT_TRUE(look.hasKindFlag(LO_Look::KIND_BEVEL));

        look.setEnabled(true);
        Box b = box(drawn(look, 4, 4, 40, 32), red);
        // The picture is clipped by nothing but its mask, and the bevel
        // drawn last may cover its edge.
        EXPECT_EQ(b.left, std::max(c.icx, 5));
        EXPECT_EQ(b.top, c.icy);
        EXPECT_EQ(b.bottom, c.icy + 5);
    }
}

// The label look is deleted with the iconed look unless it is shared; a
// replaced label look is left to the caller.
TEST_F(LOIconLook, LabelOwnership)
{
    LO_LookRecord owned, shared, replaced;
    LO_LookRecorder sharedLook(shared, 4, 4, LO_Look::KIND_SHARED);
    delete new LO_IconedLook(nullptr, &sharedLook, &attributes, 4, 0x01);
    EXPECT_FALSE(shared.deleted);
    auto *first = new LO_LookRecorder(replaced, 4, 4);
    {
        LO_IconedLook look(nullptr, first, &attributes, 4, 0x01);
        look.setLabelLook(new LO_LookRecorder(owned, 4, 4));
    }
    EXPECT_TRUE(owned.deleted);
    EXPECT_FALSE(replaced.deleted);
    delete first;
}

TEST_F(LOIconLook, BadPlacementStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    LO_LookRecord record;
    LO_IconedLook look(nullptr, new LO_LookRecorder(record, 4, 4), &attributes, 1, 0x01);
    int w, h;
    // The report goes to standard output; the death test reads the errors.
    EXPECT_DEATH(
        {
            dup2(2, 1);
            look.getNaturalSize(w, h);
        },
        "File lib/LO/LO_IconedLook, line [0-9]+ should not have been reached:\n\tLO_IconedLook: "
        "Invalid justification");
    look.setPlacement(9);
    EXPECT_DEATH(
        {
            dup2(2, 1);
            look.draw(r, 0, 0, 30, 30, nullptr);
        },
        "LO_IconedLook: Unknown justification style");
}
