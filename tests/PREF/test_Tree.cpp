#include "MSG_Address.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Notify.h"
#include "PREF_TestSupport.h"
#include "PREF_Value.h"
#include "PRM_DeclRange.h"

#include <cstring>
#include <string>

namespace {

std::string
pathOf(const PREF_Base *item)
{
    if (!item)
        return "(null)";
    UT_CharString path;
    item->getPath(path);
    return path.buffer() ? path.buffer() : "";
}

std::string
childNames(const PREF_Group *group)
{
    std::string names;
    for (auto it = group->childBegin(); it != group->childEnd(); ++it)
        names += std::string(names.empty() ? "" : ",") + (*it)->getName();
    return names;
}

// User Interface
//   Timeline: Frame Horizontal Size (int 10), Straight Lines (off),
//             Scale (float 1), Sub: Deep (text "")
//   Worksheet: Grid Horizontal Size (int 10)
class Tree : public PREF_Fixture
{
protected:
    void SetUp() override
    {
        PREF_Fixture::SetUp();
        PREF_Template::List timeline = {
            PREFintTemplate("Frame Horizontal Size", 10),
            PREFboolTemplate("Straight Lines", false),
            PREFfloatTemplate("Scale", 1.0f),
            PREFgroupTemplate("Sub", {PREFstringTemplate("Deep", "")}),
        };
        PREF_Template::List ui = {
            PREFgroupTemplate("Timeline", timeline),
            PREFgroupTemplate("Worksheet", {PREFintTemplate("Grid Horizontal Size", 10)}),
        };
        bool added = false;
        PREF_Manager::get()->addRootGroup(PREFgroupTemplate("User Interface", ui), &added);
        ASSERT_TRUE(added);
        root = PREF_Manager::get()->findGroup("User Interface");
        timelineGroup = PREF_Manager::get()->findGroup("User Interface/Timeline");
        ASSERT_NE(root, nullptr);
        ASSERT_NE(timelineGroup, nullptr);
    }

    PREF_Group *root = nullptr;
    PREF_Group *timelineGroup = nullptr;
};

} // namespace

TEST_F(Tree, LookupByPath)
{
    PREF_Manager *mgr = PREF_Manager::get();
    struct Case
    {
        const char *path;
        const char *found;      // full path of the item found, or "(null)"
    } onTimeline[] = {
        {"Timeline/Frame Horizontal Size", "User Interface/Timeline/Frame Horizontal Size"},
        {"Frame Horizontal Size", "User Interface/Timeline/Frame Horizontal Size"},
        {"Timeline/Frame Horizontal Size/", "User Interface/Timeline/Frame Horizontal Size"},
        {"Timeline", "User Interface/Timeline"},
        {"Timeline/Sub/Deep", "User Interface/Timeline/Sub/Deep"},
        {"X/Frame Horizontal Size", "(null)"},
        {"Sub/Deep", "(null)"},             // below the first level only anchored
        {"Deep", "(null)"},                 // not a direct child
        {"Timeline//Frame Horizontal Size", "(null)"},
        {"frame horizontal size", "(null)"},
        {"/Timeline", "(null)"},
        {"", "(null)"},
        {nullptr, "(null)"},
    };
    for (const Case &c : onTimeline)
    {
        SCOPED_TRACE(c.path ? c.path : "null");
        EXPECT_EQ(pathOf(timelineGroup->find(c.path, false)), c.found);
    }

    // Full paths through the manager, narrowed to the kind asked for.
    EXPECT_EQ(pathOf(mgr->findValue("User Interface/Timeline/Scale")),
              "User Interface/Timeline/Scale");
    EXPECT_EQ(mgr->findGroup("User Interface/Timeline/Scale"), nullptr);
    EXPECT_EQ(mgr->findValue("User Interface/Timeline"), nullptr);
    EXPECT_EQ(mgr->findGroup("Timeline"), nullptr);
    EXPECT_EQ(mgr->findGroup(nullptr), nullptr);

    // Relative paths fall back to the full path unless base is a proper
    // ancestor.
    PREF_Value *deep = mgr->findValue("User Interface/Timeline/Sub/Deep");
    ASSERT_NE(deep, nullptr);
    UT_CharString rel;
    deep->getRelativePath(rel, timelineGroup);
    EXPECT_STREQ(rel.buffer(), "Sub/Deep");
    UT_CharString full;
    timelineGroup->getRelativePath(full, timelineGroup);
    EXPECT_STREQ(full.buffer(), "User Interface/Timeline");
    UT_CharString unrelated;
    deep->getRelativePath(unrelated, mgr->findGroup("User Interface/Worksheet"));
    EXPECT_STREQ(unrelated.buffer(), "User Interface/Timeline/Sub/Deep");
}

TEST_F(Tree, CreateByPath)
{
    struct Case
    {
        const char *group;      // full path of the group asked
        bool value;             // createValue, else createGroup
        const char *path;
        const char *result;     // full path of the result, or "(null)"
        const char *printed;
    } cases[] = {
        {"User Interface/Worksheet", false, "A/B", "User Interface/Worksheet/A/B", ""},
        {"User Interface/Worksheet/A", false, "A/C", "User Interface/Worksheet/A/C", ""},
        {"User Interface/Worksheet", false, "Worksheet", "User Interface/Worksheet", ""},
        {"User Interface/Worksheet", false, "A", "User Interface/Worksheet/A", ""},
        {"User Interface/Worksheet", true, "X/Y/v", "User Interface/Worksheet/X/Y/v", ""},
        {"User Interface/Worksheet", true, "X/Y/v", "User Interface/Worksheet/X/Y/v", ""},
        {"User Interface/Worksheet", true, "A", "(null)",
         "Trying to create a pref value on a pre-existing group (A)\n"},
        {"User Interface/Worksheet", false, "Grid Horizontal Size", "(null)",
         "Trying to create a pref group on a pre-existing value (Grid Horizontal Size)\n"},
        {"User Interface/Worksheet", false, "Grid Horizontal Size/G", "(null)",
         "Trying to create a pref group on a pre-existing value (Grid Horizontal Size)\n"
         "Errors auto creating groups\n"},
        {"User Interface/Worksheet", true, "Grid Horizontal Size/v", "(null)",
         "Trying to create a pref group on a pre-existing value (Grid Horizontal Size)\n"
         "Errors auto creating groups for value Grid Horizontal Size\n"},
        {"User Interface/Worksheet", false, "", "(null)", ""},
    };
    PREF_Manager *mgr = PREF_Manager::get();
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.group) + " " + c.path);
        PREF_Group *group = mgr->findGroup(c.group);
        ASSERT_NE(group, nullptr);
        std::string before = childNames(group);
        testing::internal::CaptureStdout();
        PREF_Base *result = c.value ? static_cast<PREF_Base *>(group->createValue(c.path))
                                    : group->createGroup(c.path);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(pathOf(result), c.result);
        if (!result)
        {
            EXPECT_EQ(childNames(group), before);
        }
    }
    EXPECT_EQ(childNames(mgr->findGroup("User Interface/Worksheet")),
              "Grid Horizontal Size,A,X");

    // A value made by path is text with an empty default, carrying the
    // group's value flags (or the group's own flags).
    PREF_Group *ws = mgr->findGroup("User Interface/Worksheet");
    ws->setValueFlags(4);
    PREF_Value *hot = ws->createValue("Hot");
    ASSERT_NE(hot, nullptr);
    EXPECT_EQ(hot->getTemplate().getType(), PREF_Template::STRING);
    EXPECT_EQ(hot->getTemplate().getFlags(), 4);
    EXPECT_EQ(hot->getTemplate().getRange(), nullptr);
    EXPECT_EQ(mgr->findValue("User Interface/Worksheet/X/Y/v")->getTemplate().getFlags(),
              PREF_Template::FLAGS_NONE);
    // The child declarations follow the children.
    EXPECT_EQ(ws->getTemplate().getChildTemplates().size(), size_t(ws->getNumChildren()));
}

TEST_F(Tree, ManagerRootsAndNames)
{
    PREF_Manager *mgr = PREF_Manager::get();

    // A one-component value is a root value; asked again it is found.
    PREF_Value *foo = mgr->createValue("Foo");
    ASSERT_NE(foo, nullptr);
    EXPECT_EQ(mgr->findGroup("Foo"), nullptr);
    EXPECT_EQ(mgr->findValue("Foo"), foo);
    EXPECT_EQ(mgr->createValue("Foo"), foo);

    // Missing roots are made, and the manager listens to them.
    PREF_Value *v = mgr->createValue("New/Sub/v");
    ASSERT_NE(v, nullptr);
    PREF_Group *fresh = mgr->findGroup("New");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(mgr->createGroup("New/Sub"), mgr->findGroup("New/Sub"));
    EXPECT_EQ(mgr->createGroup("User Interface"), root);

    // A value in the way: the messages once, nothing made.
    testing::internal::CaptureStdout();
    EXPECT_EQ(mgr->createGroup("User Interface/Worksheet/Grid Horizontal Size/x"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Trying to create a pref group on a pre-existing value (Grid Horizontal Size)\n"
              "Errors auto creating groups\n");

    // Adding a root group of an existing name gives the existing one.
    bool added = true;
    EXPECT_EQ(mgr->addRootGroup(PREFgroupTemplate("New"), &added), fresh);
    EXPECT_FALSE(added);

    // Names below "prefmgr" address groups.
    MSG_Address address;
    ASSERT_TRUE(address.fromName("prefmgr"));
    EXPECT_EQ(address, mgr->getAddress());
    ASSERT_TRUE(address.fromName("prefmgr/User Interface/Timeline"));
    EXPECT_EQ(address, timelineGroup->getAddress());
    EXPECT_FALSE(address.fromName("prefmgr/User Interface/Timeline/Scale"));

    // Only roots are removed by removeRootGroup; the group's listeners hear
    // of it first.
    EXPECT_FALSE(mgr->removeRootGroup("User Interface/Timeline"));
    PREF_Listener listener;
    fresh->addListener(listener.address());
    EXPECT_TRUE(mgr->removeRootGroup("New"));
    EXPECT_EQ(mgr->findGroup("New"), nullptr);
    ASSERT_EQ(listener.myReceived.size(), 1u);
    EXPECT_EQ(listener.myReceived[0], "pref_notify itemremoved {New}");

    // An "itemremoved" of a root makes the manager forget it (whoever
    // announced the removal deletes it).
    PREF_Group *other = mgr->createGroup("Other");
    ASSERT_NE(other, nullptr);
    PREF_Notify removed(other->getAddress(), PREF_Notify::ITEM_REMOVED, "Other");
    EXPECT_EQ(mgr->handleMessage(&removed), nullptr);
    EXPECT_EQ(mgr->findGroup("Other"), nullptr);
    delete other;
}

TEST_F(Tree, GroupChangeInsideAndOutsideBlocs)
{
    PREF_Listener timeline, ui, worksheet;
    timelineGroup->addListener(timeline.address());
    root->addListener(ui.address());
    PREF_Group *ws = PREF_Manager::get()->findGroup("User Interface/Worksheet");
    ws->addListener(worksheet.address());
    const std::string tlChange = "pref_notify groupchange {User Interface/Timeline}";
    const std::string uiChange = "pref_notify groupchange {User Interface}";
    const std::string wsChange = "pref_notify groupchange {User Interface/Worksheet}";

    // Outside a bloc every change is sent at once to the group and each
    // ancestor; an unchanged value sends nothing.
    EXPECT_TRUE(timelineGroup->setInt("Frame Horizontal Size", 11));
    EXPECT_TRUE(timelineGroup->setBool("Straight Lines", true));
    EXPECT_TRUE(timelineGroup->setFloat("Timeline/Scale", 2.0f));
    EXPECT_FALSE(timelineGroup->setFloat("Scale", 2.0f));
    EXPECT_FALSE(timelineGroup->setInt("No Such Value", 1));
    EXPECT_EQ(timeline.count(tlChange), 3);
    EXPECT_EQ(ui.count(uiChange), 3);

    // Inside a bloc nothing goes out; the end posts one per group.
    timeline.myReceived.clear();
    ui.myReceived.clear();
    timelineGroup->beginBloc();
    timelineGroup->beginBloc();
    EXPECT_TRUE(timelineGroup->isInBloc());
    EXPECT_TRUE(root->isInBloc());
    timelineGroup->setInt("Frame Horizontal Size", 12);
    timelineGroup->setBool("Straight Lines", false);
    timelineGroup->setFloat("Scale", 3.0f);
    // A sibling outside the bloc still sends at once; its parent gathers.
    ws->setInt("Grid Horizontal Size", 20);
    EXPECT_EQ(worksheet.count(wsChange), 1);
    timelineGroup->endBloc();
    dispatch();
    EXPECT_TRUE(timeline.myReceived.empty());
    EXPECT_TRUE(ui.myReceived.empty());
    timelineGroup->endBloc();
    EXPECT_FALSE(root->isInBloc());
    EXPECT_TRUE(timeline.myReceived.empty());    // posted, not sent
    dispatch();
    EXPECT_EQ(timeline.myReceived, std::vector<std::string>{tlChange});
    EXPECT_EQ(ui.myReceived, std::vector<std::string>{uiChange});

    // A bloc without changes posts nothing; an unmatched end is ignored.
    timeline.myReceived.clear();
    ui.myReceived.clear();
    timelineGroup->beginBloc();
    timelineGroup->endBloc();
    timelineGroup->endBloc();
    EXPECT_FALSE(root->isInBloc());
    dispatch();
    EXPECT_TRUE(timeline.myReceived.empty());
    timelineGroup->setInt("Frame Horizontal Size", 13);
    EXPECT_EQ(ui.count(uiChange), 1);
}

TEST_F(Tree, RemoveItemAnnouncesInnermostFirst)
{
    PREF_Manager *mgr = PREF_Manager::get();
    PREF_Group *g = mgr->createGroup("G");
    ASSERT_NE(g->createGroup("G/P/C"), nullptr);
    PREF_Group *p = mgr->findGroup("G/P");
    PREF_Group *c = mgr->findGroup("G/P/C");
    ASSERT_NE(c, nullptr);

    PREF_Listener listener;
    c->addListener(listener.address());
    p->addListener(listener.address());
    EXPECT_FALSE(g->removeItem("P/C"));
    EXPECT_FALSE(g->removeItem("G/P/Nothing"));
    EXPECT_TRUE(g->removeItem("G/P/C"));
    EXPECT_EQ(mgr->findGroup("G/P/C"), nullptr);
    EXPECT_EQ(p->getNumChildren(), 0);
    EXPECT_TRUE(p->getTemplate().getChildTemplates().empty());
    std::vector<std::string> expected = {
        "pref_notify itemremoved {G/P/C}",      // to C's own listeners
        "pref_notify itemremoved {G/P/C}",      // to P's listeners
    };
    EXPECT_EQ(listener.myReceived, expected);

    // Deleting a group announces the removal of its child groups, each
    // before its own children.
    p->createGroup("Q")->addListener(listener.address());
    listener.myReceived.clear();
    EXPECT_TRUE(mgr->removeRootGroup("G"));
    expected = {"pref_notify itemremoved {G/P}", "pref_notify itemremoved {G/P/Q}"};
    EXPECT_EQ(listener.myReceived, expected);
}

TEST_F(Tree, RevertAndSort)
{
    PREF_Listener listener;
    timelineGroup->addListener(listener.address());
    timelineGroup->setInt("Frame Horizontal Size", 99);
    ASSERT_NE(timelineGroup->createValue("Added"), nullptr);
    PREF_Value *scale = timelineGroup->findValue("Scale");
    listener.myReceived.clear();

    // Same number of declarations: each child reverts in place.
    PREF_Group *ws = PREF_Manager::get()->findGroup("User Interface/Worksheet");
    PREF_Value *grid = ws->findValue("Grid Horizontal Size");
    grid->setInt(5);
    ws->revertToDefaults();
    EXPECT_EQ(ws->findValue("Grid Horizontal Size"), grid);
    EXPECT_FALSE(grid->isUserSet());

    // A child was added: the group is rebuilt from its first declaration.
    PREF_Manager::get()->revertAll();
    EXPECT_EQ(timelineGroup->findValue("Added"), nullptr);
    EXPECT_EQ(childNames(timelineGroup), "Frame Horizontal Size,Straight Lines,Scale,Sub");
    EXPECT_NE(timelineGroup->findValue("Scale"), nullptr);
    (void)scale;
    int size = 0;
    EXPECT_TRUE(timelineGroup->getInt("Frame Horizontal Size", size));
    EXPECT_EQ(size, 10);
    EXPECT_TRUE(listener.myReceived.empty());   // a revert sends no groupchange

    timelineGroup->sortItems(&std::strcmp);
    EXPECT_EQ(childNames(timelineGroup), "Frame Horizontal Size,Scale,Straight Lines,Sub");
    EXPECT_TRUE(listener.myReceived.empty());
}

TEST(PREF_Template, CopiesByKind)
{
    PREF_Template open("a", "", PREF_Template::FLOAT, PRM_DeclDefault(UT_Value(1.0f)),
                       PRM_DeclRange(UT_Value(0.0f), UT_Value()), 8);
    EXPECT_EQ(open.getRange(), nullptr);
    PREF_Template ranged("b", "Label", PREF_Template::INT, PRM_DeclDefault(UT_Value(10)),
                         PRM_DeclRange(UT_Value(1), UT_Value(200), true, false), 8);
    ASSERT_NE(ranged.getRange(), nullptr);
    EXPECT_TRUE(ranged.getRange()->getClampMin());
    EXPECT_FALSE(ranged.getRange()->getClampMax());
    EXPECT_EQ(PREF_Template(nullptr, "", 3, PRM_DeclDefault(), PRM_DeclRange(), 8).getName(),
              nullptr);
    EXPECT_EQ(PREF_Template("", nullptr, 3, PRM_DeclDefault(), PRM_DeclRange(), 8).getLabel(),
              nullptr);

    // A copy of a group keeps its children only; of a value its default and
    // range only; an assignment keeps everything.
    PREF_Template group = PREFgroupTemplate("g", {PREFintTemplate("x", 1),
                                                  PREFintTemplate("y", 2),
                                                  PREFintTemplate("z", 3)});
    PREF_Template copy(group);
    EXPECT_EQ(copy.getChildTemplates().size(), 3u);
    PREF_Template valueCopy(ranged);
    EXPECT_NE(valueCopy.getRange(), nullptr);
    EXPECT_EQ(valueCopy.getDefault().getInt(), 10);
    PREF_Template assigned = PREFintTemplate("t", 0);
    assigned = group;
    EXPECT_EQ(assigned.getChildTemplates().size(), 3u);
    assigned = ranged;
    EXPECT_NE(assigned.getRange(), nullptr);
    EXPECT_TRUE(assigned.getChildTemplates().empty());

    copy.removeChildTemplate(3);
    EXPECT_EQ(copy.getChildTemplates().size(), 3u);
    copy.removeChildTemplate(0);
    ASSERT_EQ(copy.getChildTemplates().size(), 2u);
    EXPECT_STREQ(copy.getChildTemplates()[0].getName(), "y");
    EXPECT_STREQ(copy.getChildTemplates()[1].getName(), "z");

    EXPECT_FALSE(PREFintTemplate("v", 0).isGlobalGroup());
    EXPECT_TRUE(PREF_Template("g", "", 8, PREF_Template::List(), 7).isGlobalGroup());
    EXPECT_FALSE(PREF_Template("g", "", 8, PREF_Template::List(), 8).isGlobalGroup());
    EXPECT_FALSE(PREF_Template("v", "", 3, PRM_DeclDefault(), PRM_DeclRange(), 7)
                     .isGlobalGroup());

    // A computed default is asked on every call.
    static int calls = 0;
    PRM_DeclDefault computed([](const char *) { return UT_Value(++calls); });
    PREF_Template dynamic("d", "", PREF_Template::INT, computed, PRM_DeclRange(), 8);
    EXPECT_EQ(dynamic.getDefault().getInt(), 1);
    EXPECT_EQ(dynamic.getDefault().getInt(), 2);
}
