// The key button of a parameter row: which of the eleven state icons it
// shows, and which items of its key menu the widget's answers enable.

#include "NP_AnimateControls.h"
#include "NP_ParmCreator.h"
#include "NP_State.h"
#include "NP_TestSupport.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_ParmGroup.h"
#include "PRM_Parm.h"
#include "SI_Icons.h"
#include "SI_Looks.h"
#include "np_ACMenu.h"

#include <memory>
#include <string>

namespace {

class NPAnimate : public NP_PlateFixture
{
};

// Checks the choice of icon twice: first as a plain function of four flags, then on a button whose
// flags come from a real parameter and the project's time.
TEST_F(NPAnimate, TheStateIcons)
{
    struct Row
    {
        bool key, animated, inside, error;
        int icon;
        const char *set;
    };
    // The indices fall into three runs. Without key or animation they are 0 to 2, and an error
    // counts only inside a group. Animated starts at 3 and key at 7, each adding 1 for inside and
    // 2 for error: animated, inside and error give 3 + 1 + 2 = 6. A key decides the run whether or
    // not animated is set, so both plain key rows give 7.
    const Row rows[] = {
        {false, false, false, false, 0, "Animation/Not Animated"},
        {false, false, false, true, 0, "Animation/Not Animated"},  // error outside a group
        {false, false, true, false, 1, "Animation/Not Animated Inside Animated"},
        {false, false, true, true, 2, "Animation/Not Animated Inside Error"},
        {false, true, false, false, 3, "Animation/Animated"},
        {false, true, true, false, 4, "Animation/Animated Inside Animated"},
        {false, true, false, true, 5, "Animation/Animated Error"},
        {false, true, true, true, 6, "Animation/Animated Inside Error"},
        {true, true, false, false, 7, "Animation/Key"},
        {true, false, false, false, 7, "Animation/Key"},
        {true, true, true, false, 8, "Animation/Key Inside Animated"},
        {true, true, false, true, 9, "Animation/Key Error"},
        {true, true, true, true, 10, "Animation/Key Inside Error"},
    };
    for (const Row &row : rows)
    {
        const int icon = NP_AnimateControls::iconIndex(row.key, row.animated, row.inside, row.error);
        // On failure the four flags are printed as digits, such as 0110 for animated inside a
        // group.
        EXPECT_EQ(icon, row.icon) << row.key << row.animated << row.inside << row.error;
        EXPECT_STREQ(NP_AnimateControls::getIconSet(icon), row.set);
    }
    // 11 is one past the last index and must give null instead of a name.
    EXPECT_EQ(NP_AnimateControls::getIconSet(11), nullptr);

    // On a real parameter the button follows the keys and the time.
    std::unique_ptr<NP_Base> widget(NP_ParmCreator::create(node, size, state.get()));
    // controls keeps working on the widget, so it is declared after it and destroyed before it.
    NP_AnimateControls controls(widget.get());
    EXPECT_EQ(controls.getIconIndex(), 0);
    ASSERT_TRUE(size->setKey(UT_Value(1.0f), UT_Frame(10.0f), true));
    ASSERT_TRUE(size->setKey(UT_Value(2.0f), UT_Frame(20.0f), true));
    // Frame 15 lies between the keys at 10 and 20: animated, but no key here, so the icon is 3.
    // Frame 20 is on a key and gives 7.
    at(15.0f);
    // at() only moves the project's time, so the test itself asks the button to look again.
    controls.update();
    EXPECT_EQ(controls.getIconIndex(), 3);
    at(20.0f);
    controls.update();
    EXPECT_EQ(controls.getIconIndex(), 7);
    // A parameter that is no master never looks into its list.
    EXPECT_FALSE(controls.isInsideAnimated());
}

// Follows one parameter from no keys, to a time between two keys, to a time on a key, then tries
// two other kinds of parameter for the items that depend on the declaration.
TEST_F(NPAnimate, TheMenuFollowsTheWidget)
{
    std::unique_ptr<NP_Base> widget(NP_ParmCreator::create(node, size, state.get()));
    at(15.0f);
    // The states are a snapshot, so they are fetched again after every change of keys or time.
    np_ACMenu::States s = np_ACMenu::getStates(*widget);
    EXPECT_TRUE(s.enabled[np_ACMenu::ADD_KEY]);
    EXPECT_FALSE(s.enabled[np_ACMenu::DELETE_KEY]);
    EXPECT_FALSE(s.enabled[np_ACMenu::DELETE_ALL_KEYS]);
    EXPECT_FALSE(s.enabled[np_ACMenu::INTERPOLATION]);
    EXPECT_TRUE(s.enabled[np_ACMenu::EXPRESSION]);
    // Without a scaling flag "Float Display" is disabled and clear.
    EXPECT_FALSE(s.enabled[np_ACMenu::FLOAT_DISPLAY]);
    EXPECT_FALSE(s.floatDisplaySet);

    ASSERT_TRUE(size->setKey(UT_Value(1.0f), UT_Frame(10.0f), true));
    ASSERT_TRUE(size->setKey(UT_Value(2.0f), UT_Frame(20.0f), true));
    s = np_ACMenu::getStates(*widget);
    EXPECT_TRUE(s.enabled[np_ACMenu::ADD_KEY]);
    EXPECT_TRUE(s.enabled[np_ACMenu::DELETE_ALL_KEYS]);
    // Frame 15 now lies in the segment between the keys at 10 and 20, which gives the
    // interpolation items something to act on.
    EXPECT_TRUE(s.enabled[np_ACMenu::INTERPOLATION]);
    // Animated by keys, not by an expression: no expression editing here.
    EXPECT_FALSE(s.enabled[np_ACMenu::EXPRESSION]);
    at(10.0f);
    s = np_ACMenu::getStates(*widget);
    // On the key at frame 10 the pair swaps: there is nothing to add, but a key to delete.
    EXPECT_FALSE(s.enabled[np_ACMenu::ADD_KEY]);
    EXPECT_TRUE(s.enabled[np_ACMenu::DELETE_KEY]);

    // A list parameter has no expression.
    PRM_Decl listDecl(PRM_TYPE_STATIC_LIST, PRM_FLAG_ANIMATE, PRM_Name("l", "List"),
                      PRM_UI_BY_TYPE);
    // Declaration, parameter and widget are created in this order so that they are destroyed in
    // reverse, each before what it was built from.
    std::unique_ptr<PRM_Base> list(NPmakeParm(&listDecl));
    NP_Base listWidget(node, list.get(), state.get());
    EXPECT_FALSE(np_ACMenu::getStates(listWidget).enabled[np_ACMenu::EXPRESSION]);
    // A colour value scaled by depth can show as float.
    PRM_Decl colour(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | 0x400u, PRM_Name("c", "C"),
                    PRM_UI_BY_TYPE);
    PRM_Parm colourParm(nullptr, nullptr, &colour);
    NP_Base colourWidget(node, &colourParm, state.get());
    // The colour parameter is a float as "size" is; the extra bit 0x400 in its flags makes the
    // item available.
    EXPECT_TRUE(np_ACMenu::getStates(colourWidget).enabled[np_ACMenu::FLOAT_DISPLAY]);
}

// Builds a group with a master, a delta and an ordinary member, then keys the master and the
// ordinary member in turn to see which of them makes the master's button show an "Inside" icon.
TEST_F(NPAnimate, AMasterLooksAtTheOtherMembersOnly)
{
    auto *members = new PRM_DeclList;
    members->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | PRM_FLAG_MASTER,
                             PRM_Name("master"), PRM_DeclDefault(0.0f), PRM_DeclRange(),
                             PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | PRM_FLAG_DELTA,
                             PRM_Name("delta"), PRM_DeclDefault(0.0f), PRM_DeclRange(),
                             PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("other"),
                             PRM_DeclDefault(0.0f), PRM_DeclRange(), PRM_UI_BY_TYPE));
    auto *top = new PRM_DeclList;
    top->append(PRM_Decl(PRM_TYPE_STATIC_LIST, PRM_FLAG_MASTER_DELTA_LIST, PRM_Name("group"),
                         members, PRM_UI_BY_TYPE));
    // The parameter group is built from a single list declaration, so the tested group is wrapped
    // in an outer "node" list. root comes before group so that it outlives it.
    const PRM_Decl root(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), top, PRM_UI_BY_TYPE);
    PRM_ParmGroup group(&root);
    group.revertToDefault();
    auto *list = dynamic_cast<PRM_List *>(group.findByName("group"));
    ASSERT_NE(list, nullptr);
    // Members keep the order in which they were appended: 0 is the master, 1 the delta and 2 the
    // ordinary one.
    auto *master = dynamic_cast<PRM_Parm *>(list->getParm(0));
    auto *other = dynamic_cast<PRM_Parm *>(list->getParm(2));
    ASSERT_TRUE(master && other);
    // Between the master's keys at 10 and 20, so the icon comes from the animated run and not from
    // the key run.
    at(15.0f);
    ASSERT_TRUE(master->setKey(UT_Value(1.0f), UT_Frame(10.0f), true));
    ASSERT_TRUE(master->setKey(UT_Value(2.0f), UT_Frame(20.0f), true));
    NP_Base widget(node, master, state.get());
    NP_AnimateControls controls(&widget);
    // Only the master itself is animated: no "Inside" variant.
    EXPECT_FALSE(controls.isInsideAnimated());
    EXPECT_EQ(controls.getIconIndex(), 3);
    // One key on another member is enough to count as animated inside, which moves the icon from 3
    // to 3 + 1 = 4.
    ASSERT_TRUE(other->setKey(UT_Value(1.0f), UT_Frame(10.0f), true));
    controls.update();
    EXPECT_TRUE(controls.isInsideAnimated());
    EXPECT_EQ(controls.getIconIndex(), 4);
}

} // namespace

// With the default icon tables registered every state icon is found, and
// the button shows the one of its state.
TEST_F(NPAnimate, TheButtonShowsTheStateIconOfTheDefaultTables)
{
    // Icons start before looks and are stopped after them at the end.
    ASSERT_TRUE(SI_Icons::start());
    ASSERT_TRUE(SI_Looks::start());
    // Drops icons that may already be loaded, so that loadIcons has to find them in the tables
    // just started.
    NP_AnimateControls::freeIcons();
    ASSERT_TRUE(NP_AnimateControls::loadIcons());
    for (int i = 0; i < NP_AnimateControls::theNumIcons; ++i)
        EXPECT_NE(NP_AnimateControls::getIcon(i), nullptr) << NP_AnimateControls::getIconSet(i);
    {
        // The inner block destroys the button and its widget before the icons they show are freed
        // below.
        std::unique_ptr<NP_Base> widget(NP_ParmCreator::create(node, size, state.get()));
        NP_AnimateControls controls(widget.get());
        // Compares pointers: the button must show the loaded icon itself, not one that merely
        // looks the same.
        EXPECT_EQ(controls.getLook(), NP_AnimateControls::getIcon(0));
        ASSERT_TRUE(size->setKey(UT_Value(1.0f), UT_Frame(10.0f), true));
        // A single key at 10 with the time on it is enough for the key icon, 7.
        at(10.0f);
        controls.update();
        EXPECT_EQ(controls.getIconIndex(), 7);
        EXPECT_EQ(controls.getLook(), NP_AnimateControls::getIcon(7));
    }
    // Undone in reverse order: the loaded icons first, then the tables they were found in.
    NP_AnimateControls::freeIcons();
    SI_Looks::stop();
    SI_Icons::stop();
}
