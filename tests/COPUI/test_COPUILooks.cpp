// The node menus' attribute sets and looks, and the icons of node types,
// on the theme and icon catalogue of a running X server connection.

#include "COPUI_AttributesList.h"
#include "COPUI_Looks.h"
#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_Icon.h"
#include "LO_Text.h"
#include "LO_TextCommand.h"
#include "SI_Icons.h"
#include "SI_TestSupport.h"
#include "UT_CharString.h"

#include <memory>

namespace {

// Brings up the attribute list and the looks on top of the SI fixture, then checks that each text
// look points at the right shared attribute set and that node types resolve to catalogue icons.
// The tests compare pointers, so they prove that looks share the list's sets and the catalogue's
// icons. Looks made by the create calls are held in unique_ptr because the caller owns them.
class COPUILooks : public SI_Fixture
{
protected:
    void SetUp() override
    {
        SI_Fixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // test the COPUI parts would start on a half-built fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(COPUI_AttributesList::start());
        ASSERT_TRUE(COPUI_Looks::start());
    }
    void TearDown() override
    {
        // Stops run in the reverse of the start order.
        COPUI_Looks::stop();
        COPUI_AttributesList::stop();
        SI_Fixture::TearDown();
    }
};

TEST_F(COPUILooks, AttributeSetsAndTextLooks)
{
    COPUI_AttributesList *list = COPUI_AttributesList::get();
    const LO_AttrCache *cache = LO_AttrCache::get();
    ASSERT_EQ(list->getNumAttributes(), 6);
    // The three colours repeat: sets 0 to 2 carry them with bevel 6, sets 3 to 5 with bevel 1. Set
    // 4, for example, has colour 34 and bevel 1.
    const int backgrounds[6] = {0, 34, 35, 0, 34, 35};
    for (int n = 0; n < 6; ++n)
    {
        const LO_Attributes *set = list->getAttributes(n);
        ASSERT_TRUE(set);
        EXPECT_TRUE(sameColor(set->getBackground(), cache->getColor(backgrounds[n]))) << n;
        EXPECT_EQ(set->getBevelType(), n < 3 ? 6 : 1) << n;
        EXPECT_EQ(set->getFont(), cache->getFont(LO_AttrCache::BASE_FONT)) << n;
    }

    // Tabs on sets 0, 2, 1 marked as tabs; items on 3, 5, 4 with commands.
    const int sets[6] = {0, 2, 1, 3, 5, 4};
    for (int kind = 0; kind < 6; ++kind)
    {
        std::unique_ptr<LO_Look> look(COPUI_Looks::get()->createLook(kind, "Blur"));
        ASSERT_TRUE(look) << kind;
        EXPECT_EQ(look->getAttributes(), list->getAttributes(sets[kind])) << kind;
        EXPECT_EQ(look->hasKindFlag(4), kind < 3) << kind;
        EXPECT_EQ(dynamic_cast<LO_TextCommand *>(look.get()) != nullptr, kind >= 3) << kind;
        EXPECT_STREQ(static_cast<LO_Text *>(look.get())->getText(), "Blur");
    }
    EXPECT_EQ(COPUI_Looks::get()->createLook(6, "x"), nullptr);
    EXPECT_EQ(COPUI_Looks::get()->createLook(-1, "x"), nullptr);
}

TEST_F(COPUILooks, NodeIconsFallBack)
{
    const SI_Icons *icons = SI_Icons::get();
    COPUI_Looks *looks = COPUI_Looks::get();
    // A known type keeps its own icon whatever the group flag says. The flag only decides which
    // fallback an unknown type gets.
    struct Case
    {
        const char *type;
        bool group;
        const char *icon;
    } cases[] = {
        {"Blur", false, "Nodes/Blur"},
        {"Blur", true, "Nodes/Blur"},
        {"no such type", true, "Nodes/Group"},
        {"no such type", false, "Nodes/unknown"},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(looks->getNodeIcon(c.type, c.group), icons->getIcon(UT_CharString(c.icon)))
            << c.type;
        // Two null pointers would pass the comparison above, so this shows that the expected icon
        // exists.
        EXPECT_NE(icons->getIcon(UT_CharString(c.icon)), nullptr) << c.icon;
    }
    // An empty or null type gives no icon, not the unknown one.
    EXPECT_EQ(looks->getNodeIcon("", false), nullptr);
    EXPECT_EQ(looks->getNodeIcon(nullptr, false), nullptr);
    EXPECT_EQ(looks->createNodeIconLook(nullptr, false, 0), nullptr);
    std::unique_ptr<LO_Icon> unknown(looks->createNodeIconLook("no such type", false, 1));
    ASSERT_TRUE(unknown);
    // The attributes come from the general LO list here, not from the COPUI list used by the text
    // looks.
    EXPECT_EQ(unknown->getAttributes(), LO_AttributesList::get()->getAttributes(4));
}

} // namespace
