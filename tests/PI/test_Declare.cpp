/*
 * Checks the functions a plug-in calls to declare its parameters: what each appends to the current
 * declaration list, what it prints when it refuses, and which help entries it leaves. The fixture
 * pushes its own list and sets the prefix "plug.", so calls land in that list and help is filed
 * under keys such as "plug.i". Groups, variable lists and toolbars push a further list at their
 * start call and fold it into a result at their end call, so those calls must pair up.
 */
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"
#include "PI_PluginNode.h"
#include "PI_ToolbarInfo.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{
// Owns the list that the declarations go to; the manager holds its address from SetUp until the
// pops in TearDown.
class PIDeclare : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
        mgr = PI_PluginMgr::get();
        // The help manager may already be running, so the fixture stops it later only if it
        // started it here.
        if (!UT_PopupHelpMgr::get())
        {
            UT_PopupHelpMgr::start();
            startedHelp = true;
        }
        mgr->setDeclPrefix("plug.");
        mgr->pushDeclList(&list);
    }
    void TearDown() override
    {
        // Pops whatever the test left, be it one list, several or none, before the manager stops.
        while (mgr->getDeclList())
            mgr->popDeclList();
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
        if (startedHelp)
            UT_PopupHelpMgr::stop();
    }

    PI_PluginMgr *mgr = nullptr;
    PRM_DeclList list;
    bool startedHelp = false;
};

// Returns what the call writes to stdout. gtest allows one stdout capture at a time, so the call
// must not start another.
std::string
printed(const std::function<void()> &call)
{
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

// Declares one integer, which the variable-list test expects to find as the sole member of its
// group.
void
noButtonDeclare()
{
    fpiAddInteger("count", "Count", 1, 0, 9, 0, "t", "d");
}
} // namespace

TEST_F(PIDeclare, EachFunctionAppendsItsDeclaration)
{
    // The null ends the list: three elements here make two menu items.
    const char *items[] = {"a", "b", nullptr};
    const float colour[] = {0.5f, 0.25f, 1.0f};
    // Each row pairs a call with the declaration it must append. The flags column holds the
    // declaration's flags, which differ from the argument passed: "i" passes 0x31 and expects 0x1,
    // "f" passes 0x308 and expects 0x8900. The checks after the loop index the list by row, so a
    // row inserted in the middle shifts them.
    struct Case
    {
        std::function<void()> call;
        int type;
        unsigned flags;
        int userType;
        const char *name;
    } cases[] = {
        {[] { fpiAddInteger("i", "I", 3, 0, 10, 0x31, "t", "d"); }, 0, 0x1, 39, "i"},
        {[] { fpiAddFloat("f", "F", 1, 0, 2, 0x100 | 0x200 | 0x08, "t", "d"); }, 2, 0x8900, 39,
         "f"},
        {[] { fpiAddFloat("f3", "F", 1, 0, 2, 0x800 | 0x40 | 0x02, "t", "d"); }, 2, 0x0C12, 39,
         "f3"},
        {[] { fpiAddToggle("tg", "T", 1, 0x04, "t", "d"); }, 0, 0x4, 6, "tg"},
        {[] { fpiAddIconToggle("it", "T", 1, 0, "t", "d"); }, 0, 0, 7, "it"},
        {[&] { fpiAddMenu("m", "M", 1, items, "t", "d"); }, 0, 0, 15, "m"},
        {[&] { fpiAddButtonStrip("bs", "B", 0, 0x80, items, "t", "d"); }, 0, 0x20, 16, "bs"},
        {[&] { fpiAddIconButtonStrip("ibs", "B", 0, 0, items, "t", "d"); }, 0, 0, 17, "ibs"},
        {[] { fpiAddString("s", "S", "x", 1, 0x80, "t", "d"); }, 5, 0x28, 39, "s"},
        {[] { fpiAddDisplayString("ds", "D", "shown"); }, 16, 0x4, 39, "ds"},
        {[] { fpiAddHueCircle("h", "H", 10, 0x10, "t", "d"); }, 2, 0, 3, "h"},
        {[] { fpiAddChannelSelect("t", "d"); }, 0, 0, 8, "channel_mask"},
        {[] { fpiAddBinary("bin"); }, 14, 0x2, 39, "bin"},
        {[] { fpiAddSequenceRange(1, 100, 0x01, "t", "d"); }, 13, 0x1, 39, "sequence_range"},
        {[] { fpiAddFile("file", "File", "a.tif", "t", "d"); }, 8, 0, 11, "file"},
        {[&] { fpiAddColorGroup("c", "C", colour, 3, 0x01, "t", "d"); }, 8, 0x1, 23, "c"},
        {[] { fpiAddIntPair("ip", "P", "x", "X", 1, "y", "Y", 2, 0, 9, 0, "t", "d"); }, 8, 0, 27,
         "ip"},
        {[] { fpiAddFloatPair("fp", "P", "x", "X", 1, "y", "Y", 2, 0, 9, 0x401, "t", "d"); }, 8,
         0x1, 27, "fp"},
    };
    for (const Case &c : cases)
    {
        // The new declaration is at the old count, because each call must append exactly one and
        // print nothing.
        int before = list.entries();
        EXPECT_EQ(printed(c.call), "") << c.name;
        ASSERT_EQ(list.entries(), before + 1) << c.name;
        const PRM_Decl &decl = list(before);
        EXPECT_EQ(decl.getBaseType(), c.type) << c.name;
        EXPECT_EQ(decl.getFlags(), c.flags) << c.name;
        EXPECT_EQ(decl.getUserType(), c.userType) << c.name;
        EXPECT_STREQ(decl.getName().buffer(), c.name);
    }
    // Ranges, menu items and the defaults that are worked out here.
    const PRM_Decl &integer = list(0);
    ASSERT_TRUE(integer.getRange());
    EXPECT_TRUE(integer.getRange()->getClampMin());
    EXPECT_TRUE(integer.getRange()->getClampMax());
    // Row 5 is the menu "m".
    EXPECT_EQ(list(5).getChoices()->getItems(nullptr, nullptr)->size(), 2u);
    // The range 1 to 100 is stored half a unit wider at both ends, from 0.5 to 100.5.
    EXPECT_STREQ(list(13).getDefault().getStoredValue().getString(),
                 "\"float\" \"undefined\" {{0.5} {0.5}} {\"linear\"} {{100.5} {100.5}} "
                 "\"undefined\"");
    // 31 has the low five bits set; the call itself passes no default.
    EXPECT_EQ(list(11).getDefault().getStoredValue().getInt(), 31);
    const PRM_DeclList *pair = list(17).getMembers();
    ASSERT_TRUE(pair && pair->entries() == 2);
    // Row 17 is the float pair "fp". Both members carry the group's 0x1 and share 0x0800; the
    // first adds 0x0100 and the second 0x0200.
    EXPECT_EQ((*pair)(0).getFlags(), 0x0901u);
    EXPECT_EQ((*pair)(1).getFlags(), 0x0A01u);
    EXPECT_EQ((*pair)(1).getUserType(), 10);
    // The call takes no name, so the key is the prefix plus the fixed name "channel_mask".
    EXPECT_STREQ(UT_PopupHelpMgr::get()->getPopupText("plug.channel_mask"), "t");

    // The colour groups are what the list's own builder makes of them.
    PRM_DeclList expected;
    // Builds the same group directly, so the comparison covers the whole declaration without
    // spelling out its members.
    expected.addRGBAGroup(2, 0x1, 4, PRM_Name("rg", "R"), PRM_DeclDefault(1.0f),
                          PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f)), 39, 39, 0);
    fpiAddFloatRGBAOGroup("rg", "R", 1, 0, 1, 4, 0x01, "t", "d");
    EXPECT_TRUE(*list.last() == expected(0));
    EXPECT_STREQ(UT_PopupHelpMgr::get()->getHelpDocument("plug.i"), "d");
}

TEST_F(PIDeclare, RefusalsPrintAndDeclareNothing)
{
    // Refused here are a space, a leading digit, a hyphen in the second name of a pair, a count of
    // 6 where 1 to 5 are allowed, and a button without a callback, which is refused silently.
    // Messages are compared exactly, and the toggle's has no exclamation mark.
    struct Case
    {
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[] { fpiAddInteger("a b", "I", 0, 0, 1, 0, "t", "d"); },
         "Unable to add integer: 'a b' because it contains invalid characters!\n"},
        {[] { fpiAddToggle("1x", "T", 0, 0, "t", "d"); },
         "Unable to add toggle: '1x' because it contains invalid characters\n"},
        {[] { fpiAddIntPair("p", "P", "x", "X", 1, "y-", "Y", 2, 0, 9, 0, "t", "d"); },
         "Unable to add int pair: 'y-' because it contains invalid characters!\n"},
        {[] { fpiAddFloatRGBAOGroup("rg", "R", 1, 0, 1, 6, 0, "t", "d"); },
         "RGBAO can only have 1 - 5 entries\n"},
        {[] { fpiAddButton("b", "B", nullptr, 0, "t", "d"); }, ""},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(printed(c.call), c.message);
        EXPECT_EQ(list.entries(), 0) << c.message;
    }
    // A refused name must not leave a help entry behind either.
    EXPECT_EQ(UT_PopupHelpMgr::get()->find("plug.a b"), nullptr);

    // Takes away the only list, so that every call below finds none.
    mgr->popDeclList();
    // The wording varies between functions in capitals and in "the", and the icon toggle prints
    // nothing, so each row states its own text.
    struct NoList
    {
        std::function<void()> call;
        const char *message;
    } none[] = {
        {[] { fpiAddInteger("i", "I", 0, 0, 1, 0, "t", "d"); }, "No Plugin on top of stack\n"},
        {[] { fpiAddString("s", "S", "", 0, 0, "t", "d"); }, "No plugin on top of the stack\n"},
        {[] { fpiAddHueCircle("h", "H", 0, 0, "t", "d"); }, "No Plugin on top of the stack\n"},
        {[] { fpiAddIconToggle("i", "I", 0, 0, "t", "d"); }, ""},
        {[] { fpiEndGroup(); }, "No Plugin on top of stack\n"},
        {[] { fpiEndVarList("v", "V", 0, 0); }, "No plugin on top of the stack\n"},
    };
    for (const NoList &c : none)
        EXPECT_EQ(printed(c.call), c.message);
}

TEST_F(PIDeclare, GroupsNestAndRestoreThePrefix)
{
    // Starting a group extends the prefix with its name and a dot, so x inside inner gets the help
    // key "plug.g.inner.x".
    fpiStartGroup("g", "G", 0x01, "t", "d");
    EXPECT_STREQ(mgr->getDeclPrefix().buffer(), "plug.g.");
    fpiStartGroup("inner", "Inner", 0, "t", "d");
    fpiAddFloat("x", "X", 0, 0, 1, 0, "tx", "dx");
    fpiEndGroup();
    fpiEndGroup();
    EXPECT_STREQ(mgr->getDeclPrefix().buffer(), "plug.");
    EXPECT_STREQ(UT_PopupHelpMgr::get()->getPopupText("plug.g.inner.x"), "tx");
    // The fixture's list receives just the outer group; inner is a member of g, and x a member of
    // inner.
    ASSERT_EQ(list.entries(), 1);
    EXPECT_EQ(list(0).getBaseType(), 8);
    EXPECT_EQ(list(0).getFlags(), 0x1u);
    EXPECT_STREQ(list(0).getLabel().buffer(), "G");
    const PRM_DeclList *inner = list(0).getMembers();
    ASSERT_TRUE(inner && inner->entries() == 1);
    EXPECT_STREQ((*inner)(0).getName().buffer(), "inner");
    ASSERT_EQ((*inner)(0).getMembers()->entries(), 1);
    EXPECT_STREQ((*(*inner)(0).getMembers())(0).getName().buffer(), "x");

    // Ending a group whose list is the only one left leaves it current.
    mgr->popDeclList();
    PRM_DeclList outer;
    mgr->pushDeclList(&outer);
    fpiStartGroup("lone", "L", 0, "t", "d");
    PRM_DeclList *groupList = mgr->getDeclList();
    // Removes the group's list and then outer, so that pushing the group's list back leaves it
    // without a parent to be added to.
    mgr->popDeclList();
    mgr->popDeclList();
    mgr->pushDeclList(groupList);
    EXPECT_EQ(printed([] { fpiEndGroup(); }), "Unbalanced start / end group pair\n");
    EXPECT_EQ(mgr->getDeclList(), groupList);
    mgr->popDeclList();
    // The refused end call never handed this list to a declaration, so the test still has to
    // delete it.
    delete groupList;
}

TEST_F(PIDeclare, VariableListsCollectTheirGroup)
{
    fpiStartVarList();
    // The manager's current list collects what noButtonDeclare declares, and the result is a group
    // named "entry" inside "vars".
    fpiDefineVarListGroup("entry", "Entry", noButtonDeclare);
    fpiEndVarList("vars", "Vars", 0x01, 0);
    ASSERT_EQ(list.entries(), 1);
    const PRM_Decl &vars = list(0);
    EXPECT_EQ(vars.getBaseType(), 6);
    // The 0x01 passed to the end call is kept and 0x200000 is added to it.
    EXPECT_EQ(vars.getFlags(), 0x200001u);
    ASSERT_EQ(vars.getMembers()->entries(), 1);
    const PRM_Decl &group = (*vars.getMembers())(0);
    EXPECT_EQ(group.getBaseType(), 8);
    EXPECT_EQ(group.getFlags(), 0x3000000u);
    ASSERT_EQ(group.getMembers()->entries(), 1);
    EXPECT_STREQ((*group.getMembers())(0).getName().buffer(), "count");
}

namespace
{
// Does nothing; the test needs its address, to find it again in the record.
void
pressed(const char *, const char *, float, void *)
{
}
} // namespace

TEST_F(PIDeclare, ButtonsNeedARecordThatTakesThem)
{
    // Value-initialised, so every field but the name is zero or null.
    CPI_NodeInfo info{};
    info.name = "buttons";
    PI_PluginNode record(info);
    // Buttons are filed with the current plug-in's record. This one is a local, so it is unset
    // again before the test ends.
    mgr->setCurrentPlugin(&record);
    fpiAddButton("go", "Go", pressed, 0x01, "t", "d");
    fpiAddIconButton("icon", "Icon", "star", pressed, 0, "t", "d");
    // The same key again: the record refuses, nothing is declared, but the
    // help entry stays.
    EXPECT_NE(printed([] { fpiAddButton("go", "Go", pressed, 0, "t2", "d2"); }), "");
    mgr->setCurrentPlugin(nullptr);
    ASSERT_EQ(list.entries(), 2);
    EXPECT_EQ(list(0).getBaseType(), 15);
    EXPECT_EQ(list(0).getFlags(), 0x1u);
    // The declaration carries the record's own hook, not pressed itself; the callback is found in
    // the record by its full key, "plug.go".
    EXPECT_EQ(list(0).getAction(), *record.getButtonHook());
    EXPECT_EQ(list(1).getUserType(), 38);
    // The icon's name is kept as the default value.
    EXPECT_STREQ(list(1).getDefault().getStoredValue().getString(), "star");
    EXPECT_EQ(record.findButton(UT_CharString("plug.go")), &pressed);
}

TEST_F(PIDeclare, ToolbarsGoToTheOverlayBeingInitialised)
{
    // With no toolbar list set, the end call refuses, but it must still take its own list off the
    // stack so that the fixture's list is current again.
    fpiStartToolbar();
    fpiAddToggle("snap", "Snap", 1, 0, "t", "d");
    EXPECT_EQ(printed([] { fpiEndToolbar("tools", "Tools", 1, 2, 0); }),
              "Can't add toolbar now, no active overlay plugin!");
    EXPECT_EQ(mgr->getDeclList(), &list);

    std::vector<PI_ToolbarInfo *> toolbars;
    // The manager now points at a local vector, so the pointer is cleared once the toolbar has
    // been collected.
    mgr->setToolbarList(&toolbars);
    fpiStartToolbar();
    fpiAddToggle("snap", "Snap", 1, 0, "t", "d");
    fpiEndToolbar("tools", "Tools", 1, 2, 0);
    mgr->clearToolbarList();
    EXPECT_EQ(mgr->getDeclList(), &list);
    // The toggle belongs to the toolbar's declarations and must not show up in the fixture's list.
    EXPECT_EQ(list.entries(), 0);
    ASSERT_EQ(toolbars.size(), 1u);
    EXPECT_STREQ(toolbars[0]->getName(), "tools");
    EXPECT_TRUE(toolbars[0]->getFirstOption());
    EXPECT_FALSE(toolbars[0]->getSecondOption());
    ASSERT_TRUE(toolbars[0]->getDeclarations());
    EXPECT_EQ(toolbars[0]->getDeclarations()->entries(), 1);
    // The collected toolbars are the test's to delete.
    for (PI_ToolbarInfo *toolbar : toolbars)
        delete toolbar;
}
