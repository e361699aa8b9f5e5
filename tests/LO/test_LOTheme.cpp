#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The theme cache over the preference group, the contrast rule of the
// attribute sets and the application's attribute list refilling in place.

#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_TestSupport.h"
#include "PREF_Group.h"
#include "PREF_Template.h"
#include "RE_Font.h"

#include <cstring>
#include <string>

namespace {

const UT_Color theBlack(UT_Color::RGB, 0, 0, 0);
const UT_Color theWhite(UT_Color::RGB, 1, 1, 1);
const UT_Color theGreen(UT_Color::RGB, 0, 1, 0);
const UT_Color theMagenta(UT_Color::RGB, 1, 0, 1);
const UT_Color theGrey(UT_Color::RGB, 0.5f, 0.5f, 0.5f);

class LOTheme : public LO_Fixture
{
protected:
    LO_Attributes *set(int n) { return LO_AttributesList::get()->getAttributes(n); }
};

TEST(LOAttributes, ContrastRule)
{
    struct Case
    {
        const char *what;
        bool foregroundFirst;  // which setter runs last
        UT_Color before, set;  // the other colour already there, the colour set
        UT_Color foreground, background;
    };
    const Case cases[] = {
        // The inverse of white is black, far enough.
        {"white on white", true, theWhite, theWhite, theWhite, theBlack},
        // The inverse of grey 0.5 is grey 0.5 again: black.
        {"grey under grey", false, theGrey, theGrey, theBlack, theGrey},
        {"grey over grey", true, theGrey, theGrey, theGrey, theWhite},
        // One close component is enough: red on magenta takes the inverse.
        {"red on magenta", true, theMagenta, UT_Color(UT_Color::RGB, 0.9f, 0.1f, 0.1f),
         UT_Color(UT_Color::RGB, 0.9f, 0.1f, 0.1f), UT_Color(UT_Color::RGB, 0.1f, 0.9f, 0.9f)},
        // The inverse shares its green with the foreground: white.
        {"orange on magenta", true, theMagenta, UT_Color(UT_Color::RGB, 1, 0.5f, 0.3f),
         UT_Color(UT_Color::RGB, 1, 0.5f, 0.3f), theWhite},
        {"apart", false, theWhite, theBlack, theWhite, theBlack},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        LO_Attributes a;
        if (c.foregroundFirst)
        {
            a.setBackground(c.before);
            // Setting the background first may itself have moved the
            // foreground; only the last setter's rule matters here.
            a.setForeground(c.set);
        }
        else
        {
            a.setForeground(c.before);
            a.setBackground(c.set);
        }
        EXPECT_TRUE(sameColor(a.getForeground(), c.foreground));
        EXPECT_TRUE(sameColor(a.getBackground(), c.background));
    }
}

TEST_F(LOTheme, DefaultsOnAFreshTree)
{
    PREF_Group *group = theme();
    ASSERT_NE(group, nullptr);
    // 50 items in the order of their keys.
    std::vector<std::string> keys;
    for (auto it = group->childBegin(); it != group->childEnd(); ++it)
        keys.push_back((*it)->getName());
    ASSERT_EQ(keys.size(), 50u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    int colors = 0, fonts = 0;
    for (auto it = group->childBegin(); it != group->childEnd(); ++it)
    {
        int type = (*it)->getTemplate().getType();
        colors += type == PREF_Template::COLOR;
        fonts += type == PREF_Template::STRING;
    }
    EXPECT_EQ(colors, 44);
    EXPECT_EQ(fonts, 6);

    const LO_AttrCache *cache = LO_AttrCache::get();
    EXPECT_TRUE(sameColor(cache->getColor(0), UT_Color(UT_Color::RGB, 0.3f, 0.3f, 0.3f)));
    EXPECT_TRUE(sameColor(cache->getColor(43), UT_Color(UT_Color::RGB, 0.3f, 0.3f, 0.6f)));
    for (int i = 0; i < LO_AttrCache::NUM_FONTS; ++i)
        EXPECT_NE(cache->getFont(i), nullptr) << i;

    // Set 0 as the table has it, set 19 black on the help colour.
    EXPECT_TRUE(sameColor(set(0)->getForeground(), cache->getColor(1)));
    EXPECT_TRUE(sameColor(set(0)->getBackground(), cache->getColor(0)));
    EXPECT_EQ(set(9)->getBevelType(), 5);
    EXPECT_TRUE(sameColor(set(9)->getBevelColor(), cache->getColor(0)));
    EXPECT_TRUE(sameColor(set(9)->getBackground(), cache->getColor(4)));
    EXPECT_EQ(set(0)->getFont(), cache->getFont(LO_AttrCache::BASE_FONT));
    EXPECT_EQ(LO_AttributesList::get()->getAttributes(21), nullptr);
    EXPECT_EQ(LO_AttributesList::get()->getAttributes(-1), nullptr);
}

TEST_F(LOTheme, ChangesRefillTheSetsInPlace)
{
    PREF_Group *group = theme();
    ASSERT_NE(group, nullptr);
    LO_Attributes *help = set(19);
    LO_Attributes *marker = set(20);
    auto checkMarker = [&] {
        // Yellow on magenta goes through the contrast rule: green on magenta.
        EXPECT_TRUE(sameColor(marker->getForeground(), theGreen));
        EXPECT_TRUE(sameColor(marker->getBackground(), theMagenta));
        EXPECT_EQ(marker->getBevelType(), 1);
    };
    checkMarker();

    ASSERT_TRUE(group->setColor("Help Color", theWhite));
    // The cache decodes at once; the list refills on the next queue turn.
    EXPECT_TRUE(sameColor(LO_AttrCache::get()->getColor(LO_AttrCache::HELP), theWhite));
    EXPECT_TRUE(sameColor(help->getBackground(), UT_Color(UT_Color::RGB, 1, 1, 0.8f)));
    pump();
    EXPECT_EQ(set(19), help);
    EXPECT_TRUE(sameColor(help->getForeground(), theBlack));
    EXPECT_TRUE(sameColor(help->getBackground(), theWhite));
    checkMarker();

    // An unreadable colour is magenta, and the set's text turns away from
    // it.
    ASSERT_TRUE(group->setString("Help Color", "not a colour"));
    pump();
    EXPECT_TRUE(sameColor(LO_AttrCache::get()->getColor(LO_AttrCache::HELP), theMagenta));
    EXPECT_TRUE(sameColor(help->getBackground(), theMagenta));
    checkMarker();
}

TEST_F(LOTheme, MissingGroupKeepsTheValues)
{
    ASSERT_TRUE(theme()->setColor("Base Background Color", theWhite));
    // Without the group nothing is read.
    PREF_Group *parent = theme()->getParentGroup();
    ASSERT_NE(parent, nullptr);
    parent->removeItem("Current Look Settings");
    ASSERT_EQ(theme(), nullptr);
    LO_AttrCache::get()->prefChanged();
    EXPECT_TRUE(sameColor(LO_AttrCache::get()->getColor(0), theWhite));
    EXPECT_NE(LO_AttrCache::get()->getFont(0), nullptr);
}

TEST_F(LOTheme, UnresolvedFontIsTheMediumHelvetica)
{
    RE_Font *medium = LO_AttrCache::get()->getFont(LO_AttrCache::BASE_FONT);
    ASSERT_NE(medium, nullptr);
    EXPECT_NE(LO_AttrCache::get()->getFont(LO_AttrCache::TITLE_FONT), medium);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(theme()->setString("Title Font", "-nobody-nofont-bold-r-normal-*-99-*"));
    // A second change resolves the same name again without a new report.
    ASSERT_TRUE(theme()->setColor("Help Color", theWhite));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(LO_AttrCache::get()->getFont(LO_AttrCache::TITLE_FONT), medium);
    size_t first = out.find("nofont");
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find("nofont", first + 1), std::string::npos) << out;
}

TEST_F(LOTheme, ScaledFont)
{
    const LO_AttrCache *cache = LO_AttrCache::get();
    auto height = [&](int index) {
        const RE_Font *f = cache->getFont(index);
        return f->getAscent() + f->getDescent();
    };
    int normal = height(LO_AttrCache::SCALING_FONT_NORMAL);
    int medium = height(LO_AttrCache::SCALING_FONT_MEDIUM);
    int small = height(LO_AttrCache::SCALING_FONT_SMALL);
    ASSERT_GT(normal, medium);
    ASSERT_GT(medium, small);
    EXPECT_EQ(cache->getScaledFont(normal + 5), cache->getFont(LO_AttrCache::SCALING_FONT_NORMAL));
    EXPECT_EQ(cache->getScaledFont(normal), cache->getFont(LO_AttrCache::SCALING_FONT_NORMAL));
    EXPECT_EQ(cache->getScaledFont(normal - 1), cache->getFont(LO_AttrCache::SCALING_FONT_MEDIUM));
    EXPECT_EQ(cache->getScaledFont(small), cache->getFont(LO_AttrCache::SCALING_FONT_SMALL));
    // Below the small font the very small one, whether it fits or not.
    EXPECT_EQ(cache->getScaledFont(small - 1),
              cache->getFont(LO_AttrCache::SCALING_FONT_VERY_SMALL));
    EXPECT_EQ(cache->getScaledFont(0), cache->getFont(LO_AttrCache::SCALING_FONT_VERY_SMALL));
}

} // namespace
