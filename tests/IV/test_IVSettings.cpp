// The viewer preferences: the defaults a fresh tree gets, a user's entry
// among the scale factors in value order, a preference change read again,
// and the answers out of range.

#include "IV_Settings.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "PRM_DeclRange.h"
#include "UT_Color.h"

#include "IV_TestSupport.h"

namespace {

// Checks the image viewer's preferences from both ends: a test edits the preference branch that
// group() looks up by its path, then asks the IV_Settings singleton what it made of the edits. A
// test that changes preferences calls pump() before it reads them, so that the settings have had
// their chance to take in the change. The scale factors form a list addressed by index, whose
// length and order follow from the entries in the ScaleFactors subgroup.
class IVSettings : public IV_Fixture
{
protected:
    PREF_Group *group()
    {
        return PREF_Manager::get()->findGroup("User Interface/Settings/Image Viewer");
    }
};

} // namespace

TEST_F(IVSettings, DefaultsOfAFreshTree)
{
    IV_Settings *s = IV_Settings::get();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(group(), nullptr);
    EXPECT_EQ(s->getMagniZoomFactor(), 4);
    EXPECT_EQ(s->getMagniZoomSize(), 100);
    float r, g, b;
    s->getOutsideColor().getValue(r, g, b);
    EXPECT_EQ(r + g + b, 0.0f);
    ASSERT_EQ(s->getNumScaleFactors(), 2);
    EXPECT_FLOAT_EQ(s->getScaleFactor(0), 0.25f);
    EXPECT_STREQ(s->getScaleFactorName(0), "Low");
    EXPECT_FLOAT_EQ(s->getScaleFactor(1), 0.5f);
    EXPECT_STREQ(s->getScaleFactorName(1), "Medium");
    // With two factors, 5 lies past the end and -1 before the start. Neither is clamped to a
    // neighbour: the factor comes back as 0 and the name as a null pointer, so callers can tell a
    // missing entry.
    EXPECT_EQ(s->getScaleFactor(5), 0.0f);
    EXPECT_EQ(s->getScaleFactorName(5), nullptr);
    EXPECT_EQ(s->getScaleFactor(-1), 0.0f);
}

TEST_F(IVSettings, ChangesAreReadAgainAndFactorsSortByValue)
{
    PREF_Group *viewer = group();
    ASSERT_NE(viewer, nullptr);
    PREF_Group *factors = viewer->findGroup("ScaleFactors");
    ASSERT_NE(factors, nullptr);
    // A user's entry, named so that name order and value order differ, and
    // one that is not a number.
    ASSERT_TRUE(factors->addItem(PREF_Template("Awkward", "", PREF_Template::FLOAT,
                                               PRM_DeclDefault(0.3f), PRM_DeclRange(),
                                               PREF_Template::FLAGS_NONE)));
    ASSERT_TRUE(factors->addItem(PREF_Template("Tiny", "", PREF_Template::FLOAT,
                                               PRM_DeclDefault(0.1f), PRM_DeclRange(),
                                               PREF_Template::FLAGS_NONE)));
    ASSERT_TRUE(factors->addItem(PREF_Template("Words", "", PREF_Template::STRING,
                                               PRM_DeclDefault("half"), PRM_DeclRange(),
                                               PREF_Template::FLAGS_NONE)));
    viewer->setInt("MagniZoom Factor", 7);
    viewer->setInt("MagniZoom Size", 150);
    viewer->setColor("Outside Image Color", UT_Color(UT_Color::RGB, 0.5f, 0.25f, 1.0f));
    pump();

    IV_Settings *s = IV_Settings::get();
    EXPECT_EQ(s->getMagniZoomFactor(), 7);
    EXPECT_EQ(s->getMagniZoomSize(), 150);
    // The static shortcut has to agree with the instance after a change, not just at the start.
    EXPECT_EQ(IV_Settings::magniZoomFactor(), 7);
    float r, g, b;
    s->getOutsideColor().getValue(r, g, b);
    EXPECT_FLOAT_EQ(r, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    // The subgroup now holds five entries, but Words is a string and is skipped, which leaves
    // four.
    ASSERT_EQ(s->getNumScaleFactors(), 4);
    // By name the order would be Awkward, Low, Medium, Tiny.
    const char *names[] = {"Tiny", "Low", "Awkward", "Medium"};
    const float values[] = {0.1f, 0.25f, 0.3f, 0.5f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(s->getScaleFactorName(i), names[i]);
        EXPECT_FLOAT_EQ(s->getScaleFactor(i), values[i]);
    }
}

TEST_F(IVSettings, ValuesOutsideTheirRangesAreHeldToThem)
{
    PREF_Group *viewer = group();
    viewer->setInt("MagniZoom Factor", 40);
    viewer->setInt("MagniZoom Size", 10);
    ASSERT_TRUE(viewer->findGroup("ScaleFactors")->setFloat("Low", 0.0f));
    pump();
    // The limits show here: 40 comes down to 10, a size of 10 goes up to 50, and a factor of 0
    // becomes 0.01, still the smallest and so still at index 0.
    EXPECT_EQ(IV_Settings::get()->getMagniZoomFactor(), 10);
    EXPECT_EQ(IV_Settings::get()->getMagniZoomSize(), 50);
    EXPECT_FLOAT_EQ(IV_Settings::get()->getScaleFactor(0), 0.01f);
}
