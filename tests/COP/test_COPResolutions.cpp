// The output resolutions list over its preference group.

#include "COP_Resolutions.h"
#include "COP_TestNodes.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PRM_DeclRange.h"

#include <cstring>

namespace {

// Fixture for tests that change the preference group directly and then read the result through the
// list. Both pointers are borrowed from the running managers, so they are good only between SetUp
// and TearDown.
class COPResolutions : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        // The preference manager is up before the list starts, and the group is looked up only
        // after both. TearDown stops them in the reverse order.
        ASSERT_TRUE(PREF_Manager::start());
        ASSERT_TRUE(COP_Resolutions::start());
        res = COP_Resolutions::get();
        ASSERT_NE(res, nullptr);
        group = PREF_Manager::get()->findGroup("User Interface/Resolutions");
        ASSERT_NE(group, nullptr);
    }
    void TearDown() override
    {
        COP_Resolutions::stop();
        EXPECT_EQ(COP_Resolutions::get(), nullptr);
        PREF_Manager::stop();
        COP_Fixture::TearDown();
    }
    // Adds a child group with the named string items and an optional size.
    void addEntry(const char *name, const char *text, bool divider, bool withAspect)
    {
        PREF_Template::List items;
        auto value = [](const char *n, int type, const PRM_DeclDefault &d) {
            return PREF_Template(n, "", type, d, PRM_DeclRange(), PREF_Template::FLAGS_NONE);
        };
        // Left out entirely when not asked for, so that a test can see what the list answers for a
        // missing item.
        if (withAspect)
            items.push_back(value("Aspect Ratio", PREF_Template::FLOAT, PRM_DeclDefault(2.0f)));
        items.push_back(value("Name", PREF_Template::STRING, PRM_DeclDefault(text)));
        items.push_back(value("X", PREF_Template::INT, PRM_DeclDefault(100)));
        items.push_back(value("Y", PREF_Template::INT, PRM_DeclDefault(50)));
        // Added beside the name and size, not in place of them, so a divider entry still holds
        // "Name", X 100 and Y 50.
        if (divider)
            items.push_back(value("Divider", PREF_Template::STRING, PRM_DeclDefault("--")));
        ASSERT_TRUE(group->addItem(PREF_Template(name, "", PREF_Template::GROUP, items,
                                                 PREF_Template::FLAGS_NONE)));
        // Called after each change to the group, before the list is read again.
        res->prefChanged();
    }
    COP_Resolutions *res = nullptr;
    PREF_Group *group = nullptr;
};

} // namespace

TEST_F(COPResolutions, PredefinedList)
{
    ASSERT_EQ(res->getNumResolutions(), 22);
    // Dividers take up an index and count towards the 22, but have no name and no size.
    for (int i : {4, 10})
    {
        EXPECT_EQ(res->getResolutionWidth(i), 0);
        EXPECT_EQ(res->getResolutionHeight(i), 0);
        EXPECT_EQ(res->getResolutionName(i), nullptr);
    }
    struct Case
    {
        int i;
        const char *name;
        int w, h;
        float aspect;
    };
    const Case cases[] = {
        {0, "4k 4:3", 4096, 3072, 1.0f},       {3, "512 4:3", 512, 318, 1.0f},
        {6, "NTSC (CCIR 601)", 720, 486, 0.9f}, {7, "PAL (CCIR 709)", 720, 576, 0.9f},
        {9, "PAL", 704, 576, 1.0f},             {14, "VistaVision (Full)", 4096, 6114, 1.0f},
        {21, "Academy (Quarter)", 914, 666, 1.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.i);
        ASSERT_NE(res->getResolutionName(c.i), nullptr);
        EXPECT_STREQ(res->getResolutionName(c.i), c.name);
        EXPECT_EQ(res->getResolutionWidth(c.i), c.w);
        EXPECT_EQ(res->getResolutionHeight(c.i), c.h);
        EXPECT_FLOAT_EQ(res->getResolutionAspect(c.i), c.aspect);
    }
    // Outside the list the getters give nothing.
    EXPECT_EQ(res->getResolutionName(22), nullptr);
    EXPECT_EQ(res->getResolutionWidth(-1), 0);

    // Entries are child groups numbered from 1 with two digits, while the list's indices start at
    // 0.
    const PREF_Group *first = group->findGroup("Resolution01");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getTemplate().getLabel(), "Resolution01 List");
    EXPECT_EQ(group->getTemplate().getFlags(), 5);
}

TEST_F(COPResolutions, UserEntries)
{
    // Natural order: 100 after 23, both after 22, whatever the order added.
    addEntry("Resolution100", "hundred", false, true);
    // Added as 100, 23, 24, the entries end up at indices 22, 23 and 24 as 23, 24, 100. Plain text
    // order would put "Resolution100" before "Resolution22".
    addEntry("Resolution23", "twenty-three", false, false);
    addEntry("Resolution24", "both", true, true);
    ASSERT_EQ(res->getNumResolutions(), 25);
    EXPECT_STREQ(res->getResolutionName(22), "twenty-three");
    // No "Aspect Ratio": 0, not 1.
    EXPECT_FLOAT_EQ(res->getResolutionAspect(22), 0.0f);
    EXPECT_EQ(res->getResolutionWidth(22), 100);
    // "Divider" wins over "Name".
    EXPECT_EQ(res->getResolutionName(23), nullptr);
    // The entry's X is 100, yet a divider answers 0.
    EXPECT_EQ(res->getResolutionWidth(23), 0);
    EXPECT_STREQ(res->getResolutionName(24), "hundred");
    EXPECT_FLOAT_EQ(res->getResolutionAspect(24), 2.0f);
    // The group's own children are in natural order too, not just the list's answers.
    auto it = group->childBegin();
    EXPECT_STREQ((*(it + 22))->getName(), "Resolution23");
    EXPECT_STREQ((*(it + 24))->getName(), "Resolution100");

    // The first child is fetched afresh on each pass, as the removal changes the children being
    // walked. A failed removal ends the test instead of looping forever.
    while (group->getNumChildren() > 0)
        ASSERT_TRUE(group->removeItem((*group->childBegin())->getName()));
    // An emptied group gives an empty list: the predefined entries do not come back.
    res->prefChanged();
    EXPECT_EQ(res->getNumResolutions(), 0);
}
