#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Icon descriptions: the state choice, loading the six pictures from the X
// layer's icon cache, reloading on the "lo_icon" notice and the render
// style's one entry per description.

#include "LO_ClassicStyle.h"
#include "LO_IconCacheEntry.h"
#include "LO_IconDescription.h"
#include "LO_IconNotify.h"
#include "LO_TestSupport.h"
#include "MSG_MessageFactory.h"
#include "RE_Icon.h"

#include <cstring>
#include <vector>

namespace {

typedef LO_IconDescription D;

TEST(LOIconChoice, StateTable)
{
    EXPECT_STREQ(D::getStateName(D::NORMAL), "Normal");
    EXPECT_STREQ(D::getStateName(D::SELECTED_DISABLED), "SelectedDisabled");
    EXPECT_EQ(D::getStateName(D::NUM_STATES), nullptr);

    struct Case
    {
        const char *what;
        const char *present;  // one letter per state that has a picture
        bool enabled, selected, located;
        int state;
    };
    // N normal, L located, D disabled, S selected, T selected-located,
    // U selected-disabled.
    const Case cases[] = {
        {"selected located, no selected picture", "NT", true, true, true, D::SELECTED_LOCATED},
        {"selected, nothing selected", "NLD", true, true, false, D::NORMAL},
        {"selected disabled, no selected pictures", "ND", false, true, false, D::DISABLED},
        {"selected disabled, only normal", "N", false, true, false, D::NORMAL},
        {"selected disabled", "NSU", false, true, false, D::SELECTED_DISABLED},
        {"selected located, falls to selected", "NS", true, true, true, D::SELECTED},
        {"located", "NL", true, false, true, D::LOCATED},
        {"disabled, no disabled picture", "NL", false, false, false, D::NORMAL},
        {"nothing at all", "", true, false, false, -1},
        {"only selected, not selected", "S", true, false, false, -1},
    };
    const char letters[] = "NLDSTU";
    for (const Case &c : cases)
    {
        bool present[D::NUM_STATES] = {};
        for (const char *p = c.present; *p; ++p)
            present[std::strchr(letters, *p) - letters] = true;
        EXPECT_EQ(D::chooseState(present, c.enabled, c.selected, c.located), c.state) << c.what;
    }
}

class LOIcon : public LO_Fixture
{
protected:
    void SetUp() override
    {
        LO_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(RE_Icon::start());
        // Built-in pictures of two sizes, under magenta.
        registerPicture("lo_test_a.pic", 8, 6);
        registerPicture("lo_test_b.pic", 5, 9);
    }
    void TearDown() override
    {
        RE_Icon::stop();
        LO_Fixture::TearDown();
    }
    void registerPicture(const char *name, int w, int h)
    {
        std::vector<unsigned char> rgb(size_t(w) * h * 3, 200);
        ASSERT_TRUE(RE_Icon::registerIcon(name, theMagenta, rgb.data(), w, h));
        ASSERT_NE(RE_Icon::getIcon(name, theMagenta), nullptr);
    }
    static RE_Icon *picture(const char *name) { return RE_Icon::getIcon(name, theMagenta); }

    static constexpr UT_Color theMagenta = UT_Color(UT_Color::RGB, 1, 0, 1);
};

TEST_F(LOIcon, EntriesLoadTheDescriptionsPictures)
{
    LO_IconDescription d;
    d.setIcons("lo_test_a.pic", nullptr, "", "lo_test_b.pic", nullptr, nullptr, theMagenta);
    LO_IconCacheEntry entry(&d, UT_Color());
    EXPECT_EQ(entry.getIcon(D::NORMAL), picture("lo_test_a.pic"));
    EXPECT_EQ(entry.getIcon(D::DISABLED), nullptr);
    EXPECT_EQ(entry.getIcon(D::SELECTED), picture("lo_test_b.pic"));
    // Selected and disabled without its own picture: selected.
    EXPECT_EQ(entry.chooseIcon(false, true, false), picture("lo_test_b.pic"));

    // Another transparent colour misses the built-in pictures, and no file
    // stands in for them.
    LO_IconDescription black;
    black.setIcons("lo_test_a.pic", nullptr, nullptr, "lo_test_b.pic", nullptr, nullptr,
                   UT_Color(UT_Color::RGB, 0, 0, 0));
    LO_IconCacheEntry missing(&black, UT_Color());
    for (int i = 0; i < D::NUM_STATES; ++i)
        EXPECT_EQ(missing.getIcon(i), nullptr) << i;
    EXPECT_EQ(missing.chooseIcon(true, false, false), nullptr);
}

TEST_F(LOIcon, ListenersReloadOnTheNextTurn)
{
    LO_IconDescription d;
    d.setIcons("lo_test_a.pic", nullptr, nullptr, nullptr, nullptr, nullptr, theMagenta);
    LO_IconCacheEntry first(&d, UT_Color());
    LO_IconCacheEntry second(&d, UT_Color(UT_Color::RGB, 1, 0, 0));
    EXPECT_EQ(d.getNumListeners(), 2);

    d.setIcons("lo_test_b.pic", nullptr, nullptr, nullptr, nullptr, nullptr, theMagenta);
    EXPECT_EQ(first.getIcon(D::NORMAL), picture("lo_test_a.pic"));
    EXPECT_EQ(second.getIcon(D::NORMAL), picture("lo_test_a.pic"));
    pump();
    EXPECT_EQ(first.getIcon(D::NORMAL), picture("lo_test_b.pic"));
    EXPECT_EQ(second.getIcon(D::NORMAL), picture("lo_test_b.pic"));

    // A notice of another reason reloads nothing.
    d.setIcons("lo_test_a.pic", nullptr, nullptr, nullptr, nullptr, nullptr, theMagenta);
    LO_IconNotify other(d.getAddress(), 1);
    first.handleMessage(&other);
    EXPECT_EQ(first.getIcon(D::NORMAL), picture("lo_test_b.pic"));
    pump();
    EXPECT_EQ(first.getIcon(D::NORMAL), picture("lo_test_a.pic"));

    {
        LO_IconCacheEntry gone(&d, UT_Color());
        EXPECT_EQ(d.getNumListeners(), 3);
    }
    EXPECT_EQ(d.getNumListeners(), 2);
}

TEST_F(LOIcon, StyleKeepsOneEntryPerDescription)
{
    // The description outlives the style's entries, as the catalogue's do.
    LO_IconDescription d;
    LO_ClassicStyle style;
    d.setIcons("lo_test_a.pic", "lo_test_b.pic", nullptr, nullptr, nullptr, nullptr, theMagenta);
    RE_Icon *red = style.getIcon(&d, true, false, false, UT_Color(UT_Color::RGB, 1, 0, 0));
    RE_Icon *blue = style.getIcon(&d, true, false, true, UT_Color(UT_Color::RGB, 0, 0, 1));
    EXPECT_EQ(red, picture("lo_test_a.pic"));
    EXPECT_EQ(blue, picture("lo_test_b.pic"));
    EXPECT_EQ(style.getNumIconEntries(), 1);

    // The largest width and the largest height over the six.
    int w = -1, h = -1;
    style.getIconSize(&d, UT_Color(), w, h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 9);
    w = h = -1;
    style.getIconSize(nullptr, UT_Color(), w, h);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(style.getIcon(nullptr, true, false, false, UT_Color()), nullptr);

    // The icon look's size adds the borders of bevel type 2.
    style.getIconLookSize(w, h, red);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 10);
    style.getIconLookSize(w, h, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
}

TEST_F(LOIcon, TypeIsKnownButNotMadeFromText)
{
    ASSERT_NE(MSG_MessageFactory::get(), nullptr);
    EXPECT_TRUE(LO_IconNotify::registerType());
    EXPECT_TRUE(MSG_MessageFactory::hasType("lo_icon"));
    EXPECT_EQ(MSG_MessageFactory::createMessage("lo_icon 0"), nullptr);
    LO_IconNotify::unregisterType();
    EXPECT_FALSE(MSG_MessageFactory::hasType("lo_icon"));
}

} // namespace
